#include "platform/user/model/ThreadQueues.h"

#include "platform/win32/WinKernel.h"
#include "platform/user/model/Destruction.h"
#include "platform/user/model/UserLock.h"

#include <unordered_map>

namespace plat::user {

namespace {

std::unordered_map<DWORD, std::shared_ptr<MessageQueue>>& Queues()
{
    // Never freed, so a thread that ends during process shutdown still finds the map.
    static auto* queues = new std::unordered_map<DWORD, std::shared_ptr<MessageQueue>>;
    return *queues;
}

void RetireQueue(const std::shared_ptr<MessageQueue>& queue)
{
    UserLock lock(UserMutex());
    DiscardThreadWindowsLocked(queue->threadId);
    for (auto& sent : queue->incoming) MessageQueue::CompleteLocked(*sent, 0);
    queue->incoming.clear();
    queue->posted.clear();
    queue->invalidWindows.clear();
    queue->retired = true;
    auto it = Queues().find(queue->threadId);
    // Thread ids are reused, so the entry goes only if it still holds this very queue.
    if (it != Queues().end() && it->second == queue) Queues().erase(it);
}

// Ties the queue to the thread's life.
struct QueueOwner {
    std::shared_ptr<MessageQueue> queue;
    ~QueueOwner()
    {
        if (queue) RetireQueue(queue);
    }
};

thread_local QueueOwner owner;

}  // namespace

std::shared_ptr<MessageQueue> QueueOfThreadLocked(DWORD threadId)
{
    auto it = Queues().find(threadId);
    return it == Queues().end() ? nullptr : it->second;
}

std::shared_ptr<MessageQueue> EnsureCurrentQueueLocked()
{
    if (!owner.queue) {
        owner.queue = std::make_shared<MessageQueue>(CurrentThreadId());
        Queues()[owner.queue->threadId] = owner.queue;
    }
    return owner.queue;
}

std::condition_variable_any& QueueSettled()
{
    static auto* settled = new std::condition_variable_any;
    return *settled;
}

}  // namespace plat::user
