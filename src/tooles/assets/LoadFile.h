#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

/// Reads files in the background, a few at a time, and each only once for all who ask for it meanwhile.
class LoadFile : public Object {
public:
    /// Never reported by this reader; it is for callers that test for the file themselves.
    static constexpr int NO_EXISTS = 0;
    static constexpr int READ_SUCCESS = 1;
    static constexpr int IO_ERROR = 2;
    /// The most reads that one reader has in flight.
    static int SYNC_MAX_NUM;

    /// Calls `loadRet(result, content, cs)` with the `Bytes` or, unless `isLoadBinary`, with the
    /// `DisplayLoader` of the decoded picture. A function that asks twice is called once, with its last `cs`.
    void load(std::string_view filePath, const Function& loadRet, const Value& cs = nullptr,
              bool isLoadBinary = true);
    /// Below the cache folder, and below the application folder; `filePath` begins with "/".
    void loadTmpApplicationPath(std::string_view filePath, const Function& loadRet, const Value& cs = nullptr,
                                bool isLoadBinary = true);
    void loadApplicationPath(std::string_view filePath, const Function& loadRet, const Value& cs = nullptr,
                             bool isLoadBinary = true);

    /// No callback follows. It also drops the background reads and the decodes of everybody else.
    void cancelLoad();

private:
    struct Request;

    void startWaiting();
    void start(const Ref<Request>& request);
    void readRet(const Ref<Bytes>& bytes, const Ref<Request>& request);
    void decodeRet(const Value& loader, const Ref<Request>& request);
    void finish(const Request& request, const Value& content);
    int inFlight() const;

    /// Oldest first.
    std::vector<Ref<Request>> syncLoadCatch_;
    int delayNextLoad_ = 0;
    /// Tells the requests made since the last cancellation from the older ones.
    int generation_ = 0;
};

}  // namespace quorin
