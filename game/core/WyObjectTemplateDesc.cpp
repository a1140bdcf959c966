/*
 * Turns a JSON description into a tree of plain values and builds scene objects from that tree as
 * often as needed. FromJson parses the text and lets one Reader walk it from the root, reporting
 * each bad field by its path and carrying on with what is usable. Build then repeats the tree as
 * objects, parents before children.
 */
#include "game/core/WyObjectTemplateDesc.h"

#include "engine/core/SceneObject.h"
#include "game/core/DataIssues.h"
#include "game/core/JsonFields.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zorvo
{
namespace
{
using Json = nlohmann::json;

struct Reader
{
    std::string file;
    DataIssueLog* issues;
    // Counts objects over the whole tree, while the depth passed to Node follows one branch.
    std::size_t nodes = 0;

    void Report(const std::string& field, const std::string& message) const
    {
        ReportDataIssue(issues, {file, 0, field, message});
    }

    void Vec(const Json& node, const char* key, const std::string& where, glm::vec3& out) const
    {
        const auto it = node.find(key);
        if (it == node.end())
            return;
        if (!it->is_array() || it->size() != 3)
            return Report(where + key, "expected three numbers; ignored");
        // Filled apart from the output, so a list such as [1, 2, "x"] leaves the earlier value
        // whole instead of half replaced.
        glm::vec3 v;
        for (int i = 0; i < 3; ++i)
        {
            const Json& c = (*it)[static_cast<std::size_t>(i)];
            if (!c.is_number() || !std::isfinite(c.get<double>()) || std::fabs(c.get<double>()) > 1e6)
                return Report(where + key, "expected three finite numbers; ignored");
            v[i] = c.get<float>();
        }
        out = v;
    }

    void Node(const Json& node, const std::string& where, int depth, WyObjectTemplateDesc& out)
    {
        ++nodes;
        if (!node.is_object())
            return Report(where, "expected an object; left empty");
        if (const auto it = node.find("layer"); it != node.end())
        {
            // Only JSON integers pass: 3 is accepted, while 3.0 and 32 are reported.
            if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31)
                out.layer = it->get<int>();
            else
                Report(where + "layer", "expected a layer 0..31; using 0");
        }
        Vec(node, "position", where, out.position);
        Vec(node, "rotation", where, out.rotation);
        Vec(node, "scale", where, out.scale);
        const auto kids = node.find("children");
        if (kids == node.end())
            return;
        if (!kids->is_array())
            return Report(where + "children", "expected a list; ignored");
        for (std::size_t i = 0; i < kids->size(); ++i)
        {
            // Nested prefixes add up, so a report can name a field such as
            // "children[0].children[2].scale".
            const std::string at = where + "children[" + std::to_string(i) + "].";
            // The root is depth 0, so kMaxDepth counts levels including it: with a limit of 2,
            // direct children are read and grandchildren are not. Stopping drops the rest of this
            // list but keeps the children already added.
            if (depth + 1 >= WyObjectTemplateDesc::kMaxDepth || nodes >= WyObjectTemplateDesc::kMaxNodes)
                return Report(at, "too deep or too many objects; the rest is left out");
            const Json& child = (*kids)[i];
            WyObjectTemplateDesc c;
            const auto name = child.is_object() ? child.find("name") : child.end();
            if (name == child.end() || !name->is_string() || name->get<std::string>().empty() ||
                name->get<std::string>().size() > 128)
            {
                Report(at + "name", "missing or unusable name; object left out");
                // The whole subtree is skipped with its object and does not count towards nodes.
                continue;
            }
            c.name = name->get<std::string>();
            Node(child, at, depth + 1, c);
            out.children.push_back(std::move(c));
        }
    }
};
} // namespace

WyObjectTemplateDesc WyObjectTemplateDesc::FromJson(std::string_view text, std::string name,
                                                    std::string_view file, DataIssueLog* issues)
{
    WyObjectTemplateDesc desc;
    desc.name = std::move(name);
    JsonSource source;
    source.file = std::string(file);
    source.limits.maxBytes = 256 * 1024;
    const auto doc = ParseJsonDocument(text, source, issues);
    // Text that does not parse still yields a usable description: the given name, default values
    // and no children.
    if (!doc)
        return desc;
    Reader reader{std::string(file), issues};
    // The root keeps the name passed in; a "name" field at the top of the document is not read.
    reader.Node(*doc, "", 0, desc);
    return desc;
}

SceneObject* WyObjectTemplateDesc::Build(SceneObject* parent) const
{
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetLayer(layer);
    Transform& t = o->GetTransform();
    // Set after the object has its parent, so these values are relative to it.
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(rotation);
    t.SetLocalScale(scale);
    for (const WyObjectTemplateDesc& child : children)
        child.Build(o);
    return o;
}
} // namespace zorvo
