#pragma once
// The callbacks of a request, called on the library's worker thread.
#include "NetWorkExport.h"

namespace Http {

class Task;

class NETWORK_API Action {
public:
    Action();
    Action(const Action& other);
    Action& operator=(const Action& other);
    // Not virtual: an action is destroyed as the class it was created as.
    ~Action();

    // Once per request, when its transfer has ended, successfully or not. The task is valid
    // only during the call; its user data is released right after it returns.
    virtual void OnResponse(Task* task) = 0;
    // Transfer time in seconds, announced and transferred byte counts. A non-zero result
    // aborts the transfer (it then completes with CURLE_ABORTED_BY_CALLBACK).
    virtual int OnProgress(double totalTime, double dltotal, double dlnow, double ultotal, double ulnow,
                           Task* task) = 0;

    // Least transfer time between two progress calls of one transfer; 0.1 s by default.
    float ProgressInterval() const;
    void ProgressInterval(float seconds);
    // Transfer time at the latest progress call of any of this action's transfers.
    float LastTime() const;
    void LastTime(float seconds);

private:
    float progressInterval_;
    float lastTime_;
};

#if defined(__i386__)
static_assert(sizeof(Action) == 12, "Action: vtable, interval, last time");
#endif

}  // namespace Http
