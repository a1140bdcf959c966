// Every event handler and state routine a component class declares must be in its class table, or the
// bus and the state machine never find it (they look methods up by name). This reads the sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text between the parentheses that open at `open` (balanced).
std::string Balanced(const std::string& text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i)
    {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return text.substr(open + 1, i - open - 1);
    }
    return text.substr(open);
}

struct Sources
{
    // class name -> names its table lists
    std::map<std::string, std::set<std::string>> tables;
    // class name -> (method, file) it declares as a handler or routine
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> declared;
};

Sources Scan(const fs::path& root)
{
    Sources out;
    const std::regex classMacro(R"(ZORVO_CLASS\(\s*(\w+)\s*,)");
    const std::regex method(R"(\b(?:void\s+(EVENT_\w+)|Routine\s+(\w+_STATE))\s*\()");
    const std::regex entry(R"(ZORVO_(?:PRIVATE_)?HANDLER\(\s*(\w+)\s*\)|ZORVO_ROUTINE\(\s*(\w+)\s*\))");
    for (const char* folder : {"engine", "game"})
        for (const auto& e : fs::recursive_directory_iterator(root / folder))
        {
            const std::string ext = e.path().extension().string();
            if (ext != ".h" && ext != ".cpp")
                continue;
            const std::string text = ReadAll(e.path());
            // Entries kept in a macro (those of developer builds, say) count for every table of the file.
            std::set<std::string> fromMacros;
            const std::regex defineLine(R"(#define[^\n]*)");
            for (std::sregex_iterator d(text.begin(), text.end(), defineLine), end; d != end; ++d)
            {
                const std::string line = d->str();
                for (std::sregex_iterator m(line.begin(), line.end(), entry); m != end; ++m)
                    fromMacros.insert((*m)[1].matched ? (*m)[1].str() : (*m)[2].str());
            }
            for (size_t at = text.find("ZORVO_CLASS_INFO("); at != std::string::npos;
                 at = text.find("ZORVO_CLASS_INFO(", at + 1))
            {
                const std::string args = Balanced(text, at + std::string("ZORVO_CLASS_INFO").size());
                std::string name = args.substr(0, args.find(','));
                name = std::regex_replace(name, std::regex(R"(^\s+|\s+$|.*::)"), "");
                auto& names = out.tables[name];
                names.insert(fromMacros.begin(), fromMacros.end());
                for (std::sregex_iterator m(args.begin(), args.end(), entry), end; m != end; ++m)
                    names.insert((*m)[1].matched ? (*m)[1].str() : (*m)[2].str());
            }
            if (ext != ".h" || e.path().string().find("/core/ClassInfo.h") != std::string::npos)
                continue;
            // Methods belong to the class whose ZORVO_CLASS line came last before them.
            std::vector<std::pair<size_t, std::string>> classes;
            for (std::sregex_iterator m(text.begin(), text.end(), classMacro), end; m != end; ++m)
                classes.emplace_back(static_cast<size_t>(m->position()), (*m)[1].str());
            for (std::sregex_iterator m(text.begin(), text.end(), method), end; m != end; ++m)
            {
                const size_t pos = static_cast<size_t>(m->position());
                std::string owner;
                for (const auto& [start, name] : classes)
                    if (start < pos)
                        owner = name;
                if (owner.empty())
                    continue;
                out.declared[owner].emplace_back((*m)[1].matched ? (*m)[1].str() : (*m)[2].str(),
                                                 fs::relative(e.path(), root).string());
            }
        }
    return out;
}

TEST(HandlerTables, EveryDeclaredHandlerAndStateRoutineIsInItsClassTable)
{
    const fs::path root = fs::path(ZORVO_TEST_ASSETS).parent_path();
    const Sources sources = Scan(root);
    ASSERT_FALSE(sources.declared.empty()) << "no handlers found under " << root;
    std::vector<std::string> missing;
    for (const auto& [cls, methods] : sources.declared)
    {
        const auto table = sources.tables.find(cls);
        for (const auto& [name, file] : methods)
            if (table == sources.tables.end() || !table->second.contains(name))
                missing.push_back(file + ": " + cls + "::" + name);
    }
    std::string list;
    for (const std::string& m : missing)
        list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "declared but missing from the class table:" << list;
}
} // namespace
