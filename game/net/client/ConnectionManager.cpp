/*
 * Holds the single connection component, its client and the list of rooms in use. AddRoom lists a
 * room and opens it; the room's leave event moves it to m_left, which Update empties. Instance,
 * Existing and the teardown methods share _instance under Lock.
 */
#include "game/net/client/ConnectionManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/net/client/Client.h"
#include "game/net/client/Room.h"

namespace zorvo::ZorvoSocket
{
// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(ConnectionManager, ZORVO_HANDLER(EVENT_NET_RECEIVE_NT_USER_ANOTHER_LOGIN))

std::mutex ConnectionManager::Lock;
ConnectionManager* ConnectionManager::_instance = nullptr;

ConnectionManager::~ConnectionManager()
{
    *m_alive = false;
    const std::lock_guard lock(Lock);
    if (_instance == this)
        _instance = nullptr;
}

ConnectionManager& ConnectionManager::Instance()
{
    // Held across both the search and the creation, so two callers cannot each make a manager. The
    // mutex is not recursive: nothing run under it may call Instance or Existing.
    const std::lock_guard lock(Lock);
    if (_instance == nullptr)
    {
        Runtime& runtime = Runtime::Current();
        SceneObject* object = runtime.FindObject(SingletonName);
        if (object == nullptr)
        {
            const std::string_view path = SingletonName;
            // Splits the name into the root "010.global" and its child "[Connection]". Only a root
            // made here is marked to survive scene loads.
            const size_t slash = path.find('/');
            SceneObject* root = runtime.FindObject(path.substr(0, slash));
            if (root == nullptr)
            {
                root = SceneObject::Create(std::string(path.substr(0, slash)));
                runtime.KeepAcrossLoads(*root);
            }
            object = SceneObject::Create(std::string(path.substr(slash + 1)), root);
        }
        ConnectionManager* manager = object->GetComponent<ConnectionManager>();
        if (manager == nullptr)
            manager = object->AddComponent<ConnectionManager>();
        _instance = manager;
    }
    return *_instance;
}

ConnectionManager* ConnectionManager::Existing()
{
    const std::lock_guard lock(Lock);
    return _instance != nullptr && !_instance->IsDestroyed() ? _instance : nullptr;
}

ZorvoSocket::Client& ConnectionManager::CreateClient(const std::string& endpoint,
                                                     net::NetTransport* transport)
{
    // The new client is built before the old one is released, so a throwing constructor leaves the
    // old one in place.
    Client = std::make_unique<ZorvoSocket::Client>(endpoint, transport);
    return *Client;
}

Task<Done> ConnectionManager::AddRoom(std::shared_ptr<IRoom> room)
{
    // Used only to find the list entry; an owning pointer in the room's own handler would keep the
    // room alive.
    IRoom* raw = room.get();
    room->AddLeaveHandler(
        [this, alive = m_alive, raw](int)
        {
            if (!*alive)
                return;
            for (auto it = rooms.begin(); it != rooms.end(); ++it)
                if (it->get() == raw)
                {
                    // Moved out before the erase, so the room outlives the event it is raising.
                    m_left.push_back(std::move(*it));
                    rooms.erase(it);
                    return;
                }
        });
    rooms.push_back(room);
    // Connect comes last, so that a room which leaves at once is already listed.
    return room->Connect();
}

void ConnectionManager::Update()
{
    m_left.clear();
}

void ConnectionManager::OnApplicationQuit()
{
    StopAllRoutines();
    if (!Client)
        return;
    // A copy, because Leave can trigger the leave handler, which erases from rooms during the
    // loop.
    const auto listed = rooms;
    for (const auto& room : listed)
        room->Leave(true);
}

void ConnectionManager::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    const std::lock_guard lock(Lock);
    // Clears the pointer only if it is still this manager, so a late teardown cannot unregister a
    // successor.
    if (_instance == this)
        _instance = nullptr;
}
} // namespace zorvo::ZorvoSocket
