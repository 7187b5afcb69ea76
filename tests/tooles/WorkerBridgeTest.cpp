/*
 * Runs a real sample module through the worker bridge and follows jobs and requests to their
 * replies. The worker state belongs to Util and not to the fixture, so each test installs the
 * module first and clears the worker at the end.
 */
#include "tooles/util/WorkerBridge.h"

#include "platform/storage/File.h"
#include "support/engine/EngineTest.h"

namespace quorin {
namespace {

class WorkerBridgeTest : public test::EngineTest {
protected:
    WorkerBridgeTest() {
        Util::setWorkerByteArray(
            make<Bytes>(File(test::buildDir() + "/tests/samples/SampleWorker.qmod").read()));
    }
    ~WorkerBridgeTest() override { Util::workerClear(); }

    // The trailing ";" is handed back to the callback and marks the end of each reply.
    void parse(const std::string& bytes) { Util::workerExec(make<Bytes>(bytes), "zmc", note, ";"); }
    void request(const char* mcName, bool isDelaySend) {
        Util::getWorkerObject(Value::record({{"mcName", mcName}}), note, Value::list({","}), isDelaySend);
    }

    std::string replies;
    Function note = [this](const std::string& result, const std::string& more) { replies += result + more; };
};

TEST_F(WorkerBridgeTest, JobsWaitForTheStartAndRequestsAreGathered) {
    parse("library");
    advance(80);
    EXPECT_EQ(replies, "");
    // The job waits for the worker to start: no reply after 80 ms, but one by 130.
    advance(50);
    EXPECT_EQ(replies, "library;");

    request("a", true);
    request("b", true);
    advance(80);
    request("c", true);
    // A request without delay takes the gathered c along, which makes the second batch of two.
    request("d", false);
    settle();
    EXPECT_EQ(replies, "library;a,b,c,d,");
    EXPECT_EQ(logged("a batch of 2"), 2);
}

TEST_F(WorkerBridgeTest, ClearingDropsAllWorkAndTheNextJobStartsAfresh) {
    parse("not yet sent");
    parse("sent");
    // Covers a request still being gathered, besides the two jobs above.
    request("gathered", true);
    Util::workerClear();
    parse("fresh");
    advance(200);
    EXPECT_EQ(replies, "fresh;");
}

TEST_F(WorkerBridgeTest, ATamperedModuleIsNotRun) {
    // One flipped bit is enough for the job to be refused with an exception.
    Util::workByteArray->data[100] ^= 1;
    EXPECT_THROW(parse("library"), Error);
}

}  // namespace
}  // namespace quorin
