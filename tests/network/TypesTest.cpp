// The value classes that carry a request and its answer, and the body buffer that the write
// callback fills; built from the library's sources, since tasks are not exported.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Http/NetWork.h"
#include "Transfer.h"

namespace {

// Does nothing with callbacks; tasks and transfers only need some action to point at.
class NoAction : public Http::Action {
public:
    void OnResponse(Http::Task*) override {}
    int OnProgress(double, double, double, double, double, Http::Task*) override { return 0; }
};

TEST(Memory, CopiesOwnTheirBufferAndMovesHandItOver) {
    Http::Response empty;
    EXPECT_NE(empty.MemoryAddr(), nullptr);
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(empty.CurlCode(), CURLE_OK);
    EXPECT_EQ(empty.Curl(), nullptr);
    EXPECT_EQ(empty.Dltotal(), 0);

    Http::Response original;
    char* bytes = static_cast<char*>(std::malloc(3));
    std::memcpy(bytes, "abc", 3);
    // The default response already owns a non-null buffer, so it is freed before the hand-made one
    // replaces it.
    std::free(original.MemoryAddr());
    original.MemoryAddr(bytes);
    original.Size(3);
    original.CurlCode(CURLE_COULDNT_CONNECT);
    original.Dltotal(-1);

    Http::Response copy(original);
    EXPECT_NE(copy.MemoryAddr(), original.MemoryAddr());
    EXPECT_EQ(std::string(copy.MemoryAddr(), copy.Size()), "abc");
    EXPECT_EQ(copy.CurlCode(), CURLE_COULDNT_CONNECT);
    EXPECT_EQ(copy.Dltotal(), -1);
    EXPECT_FALSE(copy == std::move(original));

    Http::Response emptyCopy(empty);
    EXPECT_NE(emptyCopy.MemoryAddr(), nullptr);

    Http::Response moved(std::move(original));
    EXPECT_EQ(moved.MemoryAddr(), bytes);
    // A move empties the source's pointer but leaves its Size at 3.
    EXPECT_EQ(original.MemoryAddr(), nullptr);
    EXPECT_EQ(original.Size(), 3u);
    EXPECT_TRUE(moved == std::move(moved));
}

TEST(Request, KindsPendingFlagAndComparison) {
    const Http::URL url("h/", "p", {{"a", "1"}});
    Http::Request get(url, nullptr);
    Http::Request sameGet(url, nullptr);
    Http::Request post(url, {Http::UploadedData(Http::UploadedData::CONTENTS, "k", "v")}, nullptr);
    EXPECT_TRUE(get == sameGet);
    EXPECT_FALSE(get == post);
    EXPECT_EQ(get.Type(), Http::Request::GET);
    EXPECT_EQ(post.Type(), Http::Request::POST);
    EXPECT_EQ(post.Uploadeddatas().size(), 1u);
    // A new request starts unhandled; the flag can be set either way afterwards.
    EXPECT_TRUE(get.Unhandled());
    EXPECT_TRUE(post.Unhandled());
    get.Unhandled(false);
    EXPECT_FALSE(get.Unhandled());
    get.Unhandled(true);
    EXPECT_TRUE(get.Unhandled());
}

TEST(Task, MoveHandsOverUserDataActionAndBody) {
    NoAction action;
    Http::Task source(Http::URL("http://h/x"), &action, new int(5));
    void* userData = source.UserData();
    char* body = source.MemoryAddr();
    Http::Task moved(std::move(source));
    EXPECT_EQ(moved.UserData(), userData);
    EXPECT_EQ(moved.Callbacks(), &action);
    EXPECT_EQ(moved.MemoryAddr(), body);
    // The moved task keeps the source's id, and the source keeps it too.
    EXPECT_EQ(moved.Id(), source.Id());
    EXPECT_EQ(source.UserData(), nullptr);
    EXPECT_EQ(source.Callbacks(), nullptr);
    EXPECT_EQ(source.MemoryAddr(), nullptr);
}

TEST(Task, IdsFollowEachOther) {
    NoAction action;
    std::vector<Http::Task> tasks;
    tasks.reserve(10);
    for (int i = 0; i < 10; ++i) tasks.emplace_back(Http::URL("http://h/"), &action, nullptr);
    // Ids rise by one per construction: if the first is N, the tenth is N+9.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(tasks[i].Id(), tasks[0].Id() + i);
}

// The body buffer: sized once from an announced length, doubled or grown to what arrives
// otherwise, and never cut below the bytes received.
TEST(TransferBody, BufferFollowsTheAnnouncedSizeOrTheBytesReceived) {
    NoAction action;
    struct Case {
        const char* name;
        std::int64_t announced;
        std::vector<std::string> writes;
        std::vector<std::size_t> capacities;  // after each write
    };
    // Capacities are worked out from the expected growth. With 10 announced, the buffer is 11
    // bytes, the length plus a spare byte, and never grows. With 4 announced it starts at 5, and 8
    // bytes then need 9, so it doubles to 10. With nothing announced, "abc" needs 4. Five bytes
    // double that to 8, which still fits 7 bytes plus the spare. Eight bytes need 9, giving 16.
    // Adding 30 bytes needs 39, more than doubling to 32 gives, so the buffer grows to exactly 39.
    const Case cases[] = {
        {"announced size", 10, {"abcd", "efgh", "ij"}, {11, 11, 11}},
        {"longer than announced", 4, {"abc", "defgh"}, {5, 10}},
        {"nothing announced", 0, {"abc", "de", "f", "g", "h", "ijklmnopqrstuvwxyz0123456789AB"},
         {4, 8, 8, 8, 16, 39}},
        {"empty body", 0, {}, {}},
    };
    for (const Case& c : cases) {
        Http::Task task(Http::URL("http://h/"), &action, nullptr);
        task.Dltotal(c.announced);
        Http::detail::Transfer transfer(task);
        std::string expected;
        for (std::size_t i = 0; i < c.writes.size(); ++i) {
            std::string data = c.writes[i];
            ASSERT_EQ(Http::detail::Transfer::WriteCallback(&data[0], 1, data.size(), &transfer), data.size());
            EXPECT_EQ(transfer.Capacity(), c.capacities[i]) << c.name << " write " << i;
            expected += data;
        }
        EXPECT_EQ(std::string(task.MemoryAddr(), task.Size()), expected) << c.name;
        // The test requires an announced length to end as -1 after the writes, and none to stay 0.
        EXPECT_EQ(task.Dltotal(), c.announced > 0 ? -1 : 0) << c.name;
    }
}

// A long body of unknown length arrives in many small pieces: the buffer is copied a few dozen
// times, not once for every piece, and always keeps its spare byte behind the body.
TEST(TransferBody, LongBodyOfUnknownLengthIsCopiedRarely) {
    NoAction action;
    Http::Task task(Http::URL("http://h/"), &action, nullptr);
    Http::detail::Transfer transfer(task);
    std::string piece(1000, '\0');
    int grown = 0;
    // 5000 pieces of 1000 bytes make 5,000,000 bytes. Doubling from a few kilobytes reaches that
    // in about a dozen steps, well under the bound of 40.
    for (int i = 0; i < 5000; ++i) {
        piece.assign(piece.size(), static_cast<char>('a' + i % 26));
        const std::size_t before = transfer.Capacity();
        ASSERT_EQ(Http::detail::Transfer::WriteCallback(&piece[0], 1, piece.size(), &transfer), piece.size());
        grown += transfer.Capacity() != before;
        // Capacity stays strictly above the size, so the spare byte after the body survives every
        // write.
        ASSERT_GT(transfer.Capacity(), task.Size());
    }
    EXPECT_LE(grown, 40);
    ASSERT_EQ(task.Size(), 5000u * 1000u);
    // Checks the last byte of pieces 0, 1234, 2468, 3702 and 4936 against their letters.
    for (int i = 0; i < 5000; i += 1234) {
        EXPECT_EQ(task.MemoryAddr()[i * 1000 + 999], static_cast<char>('a' + i % 26)) << i;
    }
}

}  // namespace
