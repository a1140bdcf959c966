#pragma once
// Object templates described as data: a tree of named, layered, placed scene objects in a JSON file.
// The pool's folder holds one such description per template; a C++ template registered under the
// same path takes precedence. Descriptions are content: every problem is reported (file and field)
// and the part in question is left out.
//
//   { "layer": 0, "children": [ { "name": "Spark", "layer": 0, "position": [0, 0.1, 0],
//                                 "rotation": [0, 90, 0], "scale": [1, 1, 1], "children": [] } ] }
//
// Rotations are Euler degrees in the engine's convention. Main thread only.

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class DataIssueLog;
class SceneObject;

struct WyObjectTemplateDesc
{
    static constexpr int kMaxDepth = 8;
    static constexpr std::size_t kMaxNodes = 256;

    std::string name;
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // Euler degrees
    glm::vec3 scale{1.0f};
    std::vector<WyObjectTemplateDesc> children;

    // Reads a description; the root is named `name`. Problems go to `issues` (or the log).
    static WyObjectTemplateDesc FromJson(std::string_view text, std::string name, std::string_view file,
                                         DataIssueLog* issues);
    // Builds the tree under `parent` (a root of the active scene when null) and returns its root.
    SceneObject* Build(SceneObject* parent) const;
};
} // namespace zorvo
