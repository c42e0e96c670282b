// The message queues of the threads, by thread id.
//
// A queue lives as long as its thread. When a thread ends, USER discards the windows it
// still owns (no messages: the thread can run no procedure any more) and finishes every
// message sent to it with result 0, so no sender waits forever.
#pragma once

#include "platform/win32/WinKernel.h"
#include "platform/user/model/MessageQueue.h"

#include <condition_variable>
#include <memory>

namespace plat::user {

// GetCurrentThreadId of the calling thread. Inline, with no guard to pass: every message sent
// asks whose window it goes to.
inline DWORD CurrentThreadId()
{
    static constinit thread_local DWORD id = 0;
    if (id == 0) [[unlikely]]
        id = GetCurrentThreadId();
    return id;
}

// Lock held. The queue of that thread, or null when it has none.
std::shared_ptr<MessageQueue> QueueOfThreadLocked(DWORD threadId);

// Lock held. The calling thread's queue, made on first use: from then on the thread has a
// queue that others can post and send to, until the thread ends.
std::shared_ptr<MessageQueue> EnsureCurrentQueueLocked();

// Notified, with the lock held, whenever a thread starts waiting for messages; waited on with
// the lock by whoever wants to see a thread settle (tests driving a program).
std::condition_variable_any& QueueSettled();

}  // namespace plat::user
