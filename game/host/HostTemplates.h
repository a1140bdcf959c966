#pragma once
// The object templates the host registers at the resource manager's paths: the default ball, the
// default pin and the trajectory guide's dot. ZorvoResourceManager's InstantiateBall,
// InstantiatePin and InstantiateDotForGuide make copies of these.

namespace zorvo
{
class Runtime;

class HostTemplates
{
public:
    HostTemplates() = delete;

    static void Register(Runtime& runtime);
};
} // namespace zorvo
