/*
 * Checks both sides of the file cache, the queued reads of AirLoadFile and the writers that fill
 * the cache directory. Despite its name, getFileByteArraySync() answers later through a listener,
 * and callers of one path share a single read. On the writing side, tables of several forms are
 * stored in one form, paths that lead out of the directory are refused, and small bookkeeping
 * values are collected in memory and written after a pause.
 */
#include "logic/storage/AirLoadFile.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/SaveToTmpLogic.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "tooles/assets/TableFile.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

class AirLoadFileTest : public test::EngineTest {
protected:
    // Makes a listener that writes its name, the content and the extra argument into one string,
    // so that order and arguments are checked together: "A(x2)" is listener A with content x and
    // argument 2. A failed read hands over null and shows as "null".
    Function listener(const std::string& name) {
        return [this, name](const Ref<Bytes>& bytes, const std::string& extra) {
            calls += fmt::format("{}({}{})", name, bytes ? bytes->data : "null", extra);
        };
    }

    std::string calls;
};

TEST_F(AirLoadFileTest, AnEmptyFileIsNotAMissingOne) {
    const std::string path = writeCacheFile("empty", "");
    EXPECT_EQ(AirLoadFile::getFileByteArray(path)->size(), 0u);
    // A missing file gives null and a logged error, where an empty one gives bytes of length 0.
    // The queued form reports the missing file through its return value.
    EXPECT_FALSE(AirLoadFile::getFileByteArray(path + "x"));
    EXPECT_TRUE(takeError("不存在!"));
    EXPECT_FALSE(AirLoadFile::getFileByteArraySync(path + "x", listener("A")));
}

TEST_F(AirLoadFileTest, CallersShareOneReadAndTheLastIsCalledFirst) {
    const std::string path = writeCacheFile("f", "x");
    // One Function object serves both requests, since the loader has to recognise the listener
    // when it comes again.
    const Function first = listener("A");
    AirLoadFile::getFileByteArraySync(path, first, {1});
    AirLoadFile::getFileByteArraySync(path, [] { fail("broken"); });
    AirLoadFile::getFileByteArraySync(path, listener("B"));
    AirLoadFile::getFileByteArraySync(path, first, {2});
    settle();
    // Calls run from the newest listener to the oldest: B, the broken one, then A. A asked twice
    // but is called once, in its old place and with its newer argument 2. The exception between
    // them does not keep A from being called.
    EXPECT_EQ(calls, "B(x)A(x2)");
    EXPECT_EQ(logged("正在异步加载文件:"), 1);
    EXPECT_TRUE(takeError("异步加载资源回调异常:"));
}

TEST_F(AirLoadFileTest, TenReadsRunAtOnceAndAFailedOneStillAnswers) {
    const auto requestTwelve = [&] {
        for (char name = 'a'; name <= 'l'; ++name) {
            // Each file is named after its letter and contains it, so the answers show which file
            // was read.
            AirLoadFile::getFileByteArraySync(writeCacheFile({&name, 1}, {&name, 1}), listener(""));
        }
    };
    requestTwelve();
    AirLoadFile::cancelSyncLoad();
    requestTwelve();
    // Of twelve requests ten start at once. The cancel frees their places, so the second round
    // starts ten more, which makes twenty log lines.
    EXPECT_EQ(logged("正在异步加载文件:"), 2 * AirLoadFile::SYNC_MAX_NUM);

    // k is the eleventh letter, so its read is still waiting when the file is deleted. It answers
    // null in its turn, and l behind it is still read.
    SaveToTmpLogic::del("k");
    settle();
    EXPECT_EQ(calls, "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(null)(l)");
    EXPECT_TRUE(takeError("getFileByteArraySyncErr:"));
}

class CacheWriterTest : public test::EngineTest {
protected:
    static File cached(std::string_view path) { return File(Util::tmpDirectoryPath).child(path); }
};

TEST_F(CacheWriterTest, BookkeepingIsWrittenAfterABurstAndKeepsForeignKeys) {
    // The file is there before the bookkeeping is first used, so its foreign key has to be read in
    // and written out again.
    writeCacheFile("tmpConfig", amf3::encode(Value::record({{"foreign", 1}})));
    const auto stored = [] { return json::stringify(amf3::decode(cached("tmpConfig").read())); };

    EXPECT_TRUE(SaveLogicToTmp::getInstance()->getObject("version").isNull());
    Util::saveTmpLogic("version", "1.0");
    advance(50);
    Util::saveTmpLogic("version", "1.1");
    // The second save starts the 100 ms over. Saves at 0 and 50 leave the file untouched at 149
    // and written at 150, while reading back already gives the new value from memory.
    advance(99);
    EXPECT_EQ(Util::readTmpLogic("version"), "1.1");
    EXPECT_EQ(stored(), R"({"foreign":1})");
    advance(1);
    EXPECT_EQ(stored(), R"({"foreign":1,"version":"1.1"})");
}

TEST_F(CacheWriterTest, DamagedBookkeepingStartsEmpty) {
    writeCacheFile("tmpConfig", "rubbish");
    // A null value is kept as an entry of its own and does not remove the key.
    SaveLogicToTmp::getInstance()->save("version", nullptr);
    SaveLogicToTmp::getInstance()->saveToFile();
    EXPECT_EQ(json::stringify(amf3::decode(cached("tmpConfig").read())), R"({"version":null})");
}

TEST_F(CacheWriterTest, TablesOfEveryFormAreStoredInOneAndRubbishIsRefused) {
    const std::string table = R"({"Sheet1":[{"名":"剑🎉","n":1.5}]})";
    const Value parsed = json::parse(table);
    // The same table comes as plain JSON, compressed JSON, AMF3 and the table format. The emoji
    // and the fraction show that neither text nor numbers suffer on the way.
    for (const std::string& form :
         {table, compress(table), amf3::encode(parsed), TableFile::encode(parsed)}) {
        SaveToTmpLogic::save("/res/a/t.JOBJ", make<Bytes>(form));
        const std::string stored = cached("res/a/t.JOBJ").read();
        EXPECT_TRUE(uncompress(stored).ends_with("vrk"));
        EXPECT_EQ(json::stringify(TableFile::decode(stored)), table);
    }

    // Empty content, a short text that is no table and a compressed table cut off after 20 bytes
    // are refused before anything is written, so the last good copy stays.
    for (const std::string& rubbish : {std::string(), std::string("404"), compress(table).substr(0, 20)}) {
        EXPECT_THROW(SaveToTmpLogic::save("res/a/t.JOBJ", make<Bytes>(rubbish)), Error);
    }
    EXPECT_EQ(json::stringify(TableFile::decode(cached("res/a/t.JOBJ").read())), table);
}

TEST_F(CacheWriterTest, PathsStayInsideTheCache) {
    SaveToTmpLogic::save("res\\clips\\a.zmc", make<Bytes>("raw"));
    // Beside a "/", a "\" belongs to the name.
    SaveToTmpLogic::save("res/clips\\b.zmc", make<Bytes>("mixed"));
    EXPECT_EQ(File(Util::tmpDirectoryPath + "/res/clips\\b.zmc").read(), "mixed");
    EXPECT_FALSE(cached("res/clips/b.zmc").exists());
    // A backslash separates folders only in a path without "/", which is why "..\outside" counts
    // as leaving the cache. "a/../b\c" would end inside it and is refused all the same.
    for (const char* path : {"", "/", ".", "../outside", "res/../..", "..\\outside", "a/../b\\c"}) {
        EXPECT_THROW(SaveToTmpLogic::save(path, make<Bytes>("x")), Error) << path;
        EXPECT_THROW(SaveToTmpLogic::del(path), Error) << path;
    }
    EXPECT_EQ(cached("res/clips/a.zmc").read(), "raw");

    // Saving null deletes what is at the path, here a whole folder with its files. Deleting
    // something missing is no error.
    SaveToTmpLogic::save("res", nullptr);
    SaveToTmpLogic::del("missing");
    EXPECT_FALSE(cached("res").exists());
}

}  // namespace
}  // namespace quorin
