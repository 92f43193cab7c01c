// SPDX-License-Identifier: Apache-2.0
// Text put aside and written later gives back exactly what went in, in
// order, whether it waited in a temporary file or in memory, across the
// blocks a buffer passes on; and spools made at once on many threads each
// keep their own text.

#include "generator/emit/TextSpool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lines of a letter each, so that blocks given back out of order show.
void fill(CTextBuffer& buffer, std::size_t lineSize, int count)
{
    for (int i = 0; i < count; ++i)
        buffer.line(std::string(lineSize, static_cast<char>('a' + i % 26)));
}

TEST(TextSpoolTest, GivesBackWhatWentInWhereverItWaited)
{
    const struct {
        std::size_t lineSize;
        int count;
    } cases[] = {{0, 0}, {5, 1}, {1000, 300}, {64 * 1024, 3}, {200000, 2}};
    for (CTextSpool::Store store : {CTextSpool::TemporaryFile, CTextSpool::Memory}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(store) + ": " + std::to_string(c.lineSize) + " x " + std::to_string(c.count));
            CTextBuffer expected;
            expected.line("before");
            fill(expected, c.lineSize, c.count);
            expected.append("!");

            CTextSpool spool(store);
            {
                CTextBuffer spooled(spool.sink());
                fill(spooled, c.lineSize, c.count);
            }
            spool.sink().put('!'); // a single character takes the stream's other road
            CTextBuffer out;
            out.line("before");
            spool.writeTo(out);
            EXPECT_EQ(out.text(), expected.text());
        }
    }
}

// Passed on, a spool gives out what it holds and then lets the rest of the
// text through as it comes, whether it waited in a file or in memory and
// however much of it came before; its writer's end says who carries on.
TEST(TextSpoolTest, PassedOnItLetsTheRestThroughAsItComes)
{
    const struct {
        const char* name;
        std::size_t before; // bytes written before passOn
        std::size_t after;  // and after it
        bool endsFirst;     // the writer ended before passOn
    } cases[] = {
        {"nothing before", 0, 1000, false},
        {"less than a block before", 300, 70 * 1024, false},
        {"blocks before", 200 * 1024 + 5, 10, false},
        {"ended before it was passed on", 130 * 1024, 0, true},
        {"ended having written nothing", 0, 0, true},
    };
    for (CTextSpool::Store store : {CTextSpool::TemporaryFile, CTextSpool::Memory}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(store) + ": " + c.name);
            const std::string first(c.before, 'b'), second(c.after, 'a');
            CTextSpool spool(store);
            spool.sink() << first;
            CTextBuffer out;
            out.append("out:");
            if (c.endsFirst) {
                EXPECT_FALSE(spool.end()) << "nobody had passed it on";
                EXPECT_TRUE(spool.passOn(out)) << "its writer had ended";
                EXPECT_TRUE(out.text() == "out:" + first);
                continue;
            }
            EXPECT_FALSE(spool.passOn(out)) << "its writer is still at work";
            EXPECT_TRUE(out.text() == "out:" + first);
            spool.sink() << second;
            EXPECT_TRUE(out.text() == "out:" + first + second) << "the text after passOn did not go straight on";
            EXPECT_TRUE(spool.end()) << "the writer must carry on";
        }
    }
}

// The parts of one generated source are spooled on threads of their own, and
// several runs may spool at once: no spool's file may be another's.
TEST(TextSpoolTest, SpoolsMadeAtOnceKeepTheirOwnText)
{
    constexpr int Threads = 8;
    constexpr int Rounds = 20;
    constexpr int OpenAtOnce = 10;
    std::vector<int> wrong(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t, &wrong] {
            // More than a file stream's buffer, so that the text reaches the file as it is written.
            const std::string mine = "thread " + std::to_string(t) + std::string(20000, static_cast<char>('a' + t));
            for (int round = 0; round < Rounds; ++round) {
                std::vector<std::unique_ptr<CTextSpool>> spools;
                for (int i = 0; i < OpenAtOnce; ++i) {
                    spools.push_back(std::make_unique<CTextSpool>());
                    spools.back()->sink() << mine;
                }
                for (const auto& spool : spools) {
                    CTextBuffer out;
                    try {
                        spool->writeTo(out);
                    } catch (const std::exception&) {
                    }
                    wrong[t] += out.text() != mine ? 1 : 0;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t << ": spools that gave back other text, of " << Rounds * OpenAtOnce;
}

} // namespace
