#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace hostile {

// Runs work on a thread of its own and waits for it at most deadline. When it overruns, unblock
// is called (on this thread) to set it free, and the result is false; the thread is always joined.
bool FinishesWithin(std::chrono::seconds deadline, const std::function<void()>& work,
                    const std::function<void()>& unblock);

// Lowers the calling thread's effective capabilities so that permission bits bind it although it
// runs as root (other threads keep theirs). False when the system refuses.
bool DropFileAccessOverrideForThisThread();

// True when this thread may open path for reading (checked by opening it, which unlike access()
// heeds the thread's own capabilities).
bool CanOpenForReading(const std::string& path);

// Every entry below folder with what identifies its state: its kind, and for a regular file its
// bytes, mode and modification time; a link's target; nothing is opened that could block.
std::map<std::string, std::string> Snapshot(const std::string& folder);

// The raw XML of the first worksheet of the .xlsx at path; throws when it cannot be read.
std::string WorksheetXml(const std::string& path);

// The start of the message of a save to report that failed, up to its reason.
std::string SaveFailurePrefix(const std::string& report);

// The whole message of a save to report that failed for reason.
std::string SaveFailureMessage(const std::string& report, const std::string& reason);

// Peak resident memory of this process so far, in kilobytes.
long PeakResidentKilobytes();

}  // namespace hostile
