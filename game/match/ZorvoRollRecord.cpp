/*
 * Converts the library of recorded frames between XML text and memory, and draws random frames
 * from it. One table of attribute names and member pointers drives reading, writing and
 * validation, so the three agree on which floats a roll has. StringToData builds a complete new
 * library before it replaces the shared static one, and GetFrameRecord hands out copies from that.
 * RegisterRoll gathers rolls in a second static, which MakeFrame files under a roll count and then
 * clears.
 */
#include "game/match/ZorvoRollRecord.h"

#include "game/core/LogMgr.h"
#include "game/core/WyFileStream.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace zorvo
{
namespace
{
using RR = ZorvoRollRecord;

// XML Schema float: decimal with optional exponent, INF, -INF, NaN.
bool ParseFloat(const char* text, float& out)
{
    // On a false return, out may hold 0 or the number read from the start of the text, so the
    // caller has to overwrite it.
    const std::string s(text);
    if (s == "INF" || s == "+INF")
        out = std::numeric_limits<float>::infinity();
    else if (s == "-INF")
        out = -std::numeric_limits<float>::infinity();
    else if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else
    {
        char* end = nullptr;
        out = std::strtof(s.c_str(), &end);
        // The first test refuses text without a number, the second refuses trailing characters:
        // "1.5x" stops at the x and fails.
        return end != s.c_str() && *end == '\0';
    }
    return true;
}

// A float added to ROLL needs a row in the table below, or it is neither loaded, saved nor
// checked.
struct FloatField
{
    const char* name;
    float RR::ROLL::*member;
};
constexpr FloatField kFloats[] = {
    {"DRAG_Z", &RR::ROLL::DRAG_Z},
    {"DRAG_X", &RR::ROLL::DRAG_X},
    {"ROLL_VELOCITY_X", &RR::ROLL::ROLL_VELOCITY_X},
    {"ROLL_VELOCITY_Y", &RR::ROLL::ROLL_VELOCITY_Y},
    {"ROLL_VELOCITY_Z", &RR::ROLL::ROLL_VELOCITY_Z},
    {"ROLL_POSITION_X", &RR::ROLL::ROLL_POSITION_X},
    {"ROLL_POSITION_Y", &RR::ROLL::ROLL_POSITION_Y},
    {"ROLL_POSITION_Z", &RR::ROLL::ROLL_POSITION_Z},
    {"ANGULAR_V_X", &RR::ROLL::ANGULAR_V_X},
    {"ANGULAR_V_Y", &RR::ROLL::ANGULAR_V_Y},
    {"ANGULAR_V_Z", &RR::ROLL::ANGULAR_V_Z},
};

// Adds to dropped instead of resetting it, so one counter serves all three lists. A missing list
// node yields no children and thus an empty list.
std::vector<RR::FRAME> ReadList(const pugi::xml_node& root, const char* name, int& dropped)
{
    std::vector<RR::FRAME> list;
    for (const pugi::xml_node frameNode : root.child(name).children("FRAME"))
    {
        RR::FRAME frame;
        frame.POINT = frameNode.attribute("RESULT").as_int(0);
        // One invalid roll discards the whole frame, so a kept frame never has fewer rolls than
        // its text gave it.
        bool ok = true;
        for (const pugi::xml_node rollNode : frameNode.child("LIST_ROLL").children("ROLL"))
        {
            RR::ROLL roll;
            if (const pugi::xml_attribute id = rollNode.attribute("BALL_ID"))
                roll.BALL_ID = id.as_int(0);
            // A missing attribute leaves the default and an unreadable one becomes NaN; IsValid
            // refuses both. BALL_ID isn't checked and stays 0 when absent.
            for (const FloatField& f : kFloats)
                if (const pugi::xml_attribute a = rollNode.attribute(f.name))
                    if (!ParseFloat(a.value(), roll.*f.member))
                        roll.*f.member = std::numeric_limits<float>::quiet_NaN();
            ok = ok && roll.IsValid();
            frame.LIST_ROLL.push_back(roll);
        }
        if (ok && !frame.LIST_ROLL.empty())
            list.push_back(std::move(frame));
        else
            ++dropped;
    }
    return list;
}
} // namespace

RR::ROLL RR::ROLL::CreateROLL(int ballId, float dragZ, float dragX, float vx, float vy, float vz, float px,
                              float py, float pz, float ax, float ay, float az)
{
    // Filled by position, so the arguments must follow the declaration order of the fields; the
    // compiler can't notice two swapped floats.
    return ROLL{ballId, dragZ, dragX, vx, vy, vz, px, py, pz, ax, ay, az};
}

bool RR::ROLL::IsValid() const
{
    // The default is the lowest finite float, so isfinite alone would let an unset field pass.
    // Exact comparison works because the default is assigned, not computed.
    for (const FloatField& f : kFloats)
        if (!std::isfinite(this->*f.member) || this->*f.member == constDefaultFloat)
            return false;
    return DRAG_Z >= 0.0f && DRAG_Z <= 1.0f && DRAG_X >= -2.0f && DRAG_X <= 2.0f;
}

// Created on first use; Seed() comes through here too, so it also works before the first draw.
std::mt19937& RR::Random()
{
    static std::mt19937 random{std::random_device{}()};
    return random;
}

// A missing text replaces the library with an empty one, while a text that fails to parse leaves
// it as it was, possibly unloaded. GetFrameRecord copes with either.
void RR::Load()
{
    const std::optional<std::string> text = WyFileStream::ReadString(constDataPath);
    if (!text || text->empty())
    {
        dataLoaded = DATA{};
        return;
    }
    if (!StringToData(*text))
        LogMgr::Instance().LogWarning("roll records: the packaged text does not parse");
}

bool RR::StringToData(std::string_view inXml)
{
    if (inXml.size() < 5)
        return false;
    pugi::xml_document doc;
    // pugixml never reads a DTD nor expands declared entities; the DOCTYPE is kept as a node only
    // so that a document carrying one is refused outright.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    // The length is passed along, so the view needs no terminating zero.
    const pugi::xml_parse_result parsed = doc.load_buffer(inXml.data(), inXml.size(), options);
    if (!parsed)
        return false;
    for (const pugi::xml_node node : doc.children())
        if (node.type() == pugi::node_doctype)
            return false;
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "DATA")
    {
        // Another document: an empty library (the straight roll stands in), never none at all.
        dataLoaded = DATA{};
        return true;
    }
    // Filled aside and moved in at the end, so dataLoaded never holds just some of the three
    // lists.
    DATA data;
    int dropped = 0;
    data.LIST_FRAME_ROLL1 = ReadList(root, "LIST_FRAME_ROLL1", dropped);
    data.LIST_FRAME_ROLL2 = ReadList(root, "LIST_FRAME_ROLL2", dropped);
    data.LIST_FRAME_ROLL3 = ReadList(root, "LIST_FRAME_ROLL3", dropped);
    if (dropped > 0)
        LogMgr::Instance().LogWarningFormat("roll records: {} frames with unusable rolls dropped", dropped);
    dataLoaded = std::move(data);
    return true;
}

// Writes the same nesting and attribute names that ReadList reads, so a change to one side needs
// the other.
std::string RR::DataToString(const DATA& data)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("DATA");
    const std::pair<const char*, const std::vector<FRAME>*> lists[] = {
        {"LIST_FRAME_ROLL1", &data.LIST_FRAME_ROLL1},
        {"LIST_FRAME_ROLL2", &data.LIST_FRAME_ROLL2},
        {"LIST_FRAME_ROLL3", &data.LIST_FRAME_ROLL3}};
    for (const auto& [name, list] : lists)
    {
        pugi::xml_node listNode = root.append_child(name);
        for (const FRAME& frame : *list)
        {
            pugi::xml_node f = listNode.append_child("FRAME");
            f.append_attribute("RESULT") = frame.POINT;
            pugi::xml_node rolls = f.append_child("LIST_ROLL");
            for (const ROLL& roll : frame.LIST_ROLL)
            {
                pugi::xml_node r = rolls.append_child("ROLL");
                r.append_attribute("BALL_ID") = roll.BALL_ID;
                for (const FloatField& field : kFloats)
                    r.append_attribute(field.name) = roll.*field.member;
            }
        }
    }
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

RR::FRAME RR::DefaultFrame(int rollPerFrame)
{
    FRAME frame;
    // Power 0.75 with no sideways drag, velocity (0, 0, 1), position (0, 0.1085, -0.3) and no
    // angular velocity, all within what IsValid accepts. A count below 1 still gives one roll.
    const ROLL straight =
        ROLL::CreateROLL(10001, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.1085f, -0.3f, 0.0f, 0.0f, 0.0f);
    frame.LIST_ROLL.assign(static_cast<size_t>(std::max(rollPerFrame, 1)), straight);
    return frame;
}

std::optional<RR::FRAME> RR::GetFrameRecord(int rollPerFrame)
{
    if (rollPerFrame < 1 || rollPerFrame > 3)
        return std::nullopt;
    const std::vector<FRAME>* list = nullptr;
    if (dataLoaded)
        list = rollPerFrame == 1   ? &dataLoaded->LIST_FRAME_ROLL1
               : rollPerFrame == 2 ? &dataLoaded->LIST_FRAME_ROLL2
                                   : &dataLoaded->LIST_FRAME_ROLL3;
    if (list == nullptr || list->empty())
        return DefaultFrame(rollPerFrame);
    // Both bounds are inclusive: 5 frames draw 0 to 4. The empty test above has to come first,
    // since size() - 1 would wrap around for an empty list.
    std::uniform_int_distribution<size_t> pick(0, list->size() - 1);
    return (*list)[pick(Random())];
}

void RR::RegisterRoll(const ROLL& inRoll)
{
    if (!frameCurrent)
        frameCurrent = FRAME{};
    frameCurrent->LIST_ROLL.push_back(inRoll);
}

// Without a registered roll this does nothing. A count outside 1 to 3 files the frame nowhere, but
// it is still cleared, so the next RegisterRoll opens a new one.
void RR::MakeFrame(int rollPerFrame, int inPoint)
{
    if (!frameCurrent)
        return;
    frameCurrent->POINT = inPoint;
    if (!dataLoaded)
        dataLoaded = DATA{};
    if (rollPerFrame == 1)
        dataLoaded->LIST_FRAME_ROLL1.push_back(*frameCurrent);
    else if (rollPerFrame == 2)
        dataLoaded->LIST_FRAME_ROLL2.push_back(*frameCurrent);
    else if (rollPerFrame == 3)
        dataLoaded->LIST_FRAME_ROLL3.push_back(*frameCurrent);
    frameCurrent.reset();
    Save();
}

void RR::Save()
{
    if (dataLoaded)
        WyFileStream::WriteString(DataToString(*dataLoaded), constDataPath);
}
} // namespace zorvo
