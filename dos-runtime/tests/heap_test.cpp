#include "heap.hpp"

#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <random>

namespace {

// Arenas from the host's heap, aligned by hand, within a budget; counts
// what it holds.
struct Fake_Source {
    struct Held {
        void* raw;
        size_t size;
    };
    static size_t budget, held, request;
    static bool asked_too_little;
    static void* Obtain(size_t& size) {
        if (size < request) asked_too_little = true;
        if (size > budget) return nullptr;
        size = (size + 4095) / 4096 * 4096;
        budget -= size;
        ++held;
        void* raw = malloc(size + 16);
        void* arena = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(raw) + 15) & ~uintptr_t{15});
        arenas()[arena] = Held{raw, size};
        return arena;
    }
    static void Give_Back(void* arena) {
        Held block = arenas()[arena];
        budget += block.size;
        arenas().erase(arena);
        --held;
        free(block.raw);
    }
    static std::map<void*, Held>& arenas() {
        static std::map<void*, Held> map;
        return map;
    }
};
size_t Fake_Source::budget, Fake_Source::held, Fake_Source::request;
bool Fake_Source::asked_too_little;

class Heap_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Fake_Source::budget = 64 << 20;
        Fake_Source::held = 0;
    }
    Heap heap{Arena_Source{Fake_Source::Obtain, Fake_Source::Give_Back, nullptr}};
};

TEST_F(Heap_Test, BlocksAreAlignedAndArenasGoBackWhenEmpty) {
    void* a = heap.Allocate(1);
    void* b = heap.Allocate(0);
    void* c = heap.Allocate(100);
    for (void* block : {a, b, c}) EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(Fake_Source::held, 1u);
    heap.Release(b);
    heap.Release(a);
    EXPECT_EQ(Fake_Source::held, 1u);
    heap.Release(c);
    EXPECT_EQ(Fake_Source::held, 0u);
    heap.Release(nullptr);
}

// Two freed neighbours make one block that a larger request fits.
TEST_F(Heap_Test, FreedNeighboursMerge) {
    char* a = static_cast<char*>(heap.Allocate(1000));
    void* b = heap.Allocate(1000);
    void* c = heap.Allocate(1000);
    heap.Release(a);
    heap.Release(b);
    EXPECT_EQ(heap.Allocate(2000), a);
    heap.Release(a);
    heap.Release(c);
    EXPECT_EQ(Fake_Source::held, 0u);
}

TEST_F(Heap_Test, ResizeStaysInPlaceWhenItCanAndKeepsTheContents) {
    char* a = static_cast<char*>(heap.Allocate(100));
    memset(a, 'a', 100);
    EXPECT_EQ(heap.Resize(a, 5000), a);  // the rest of the arena follows it
    char* b = static_cast<char*>(heap.Allocate(10));
    char* moved = static_cast<char*>(heap.Resize(a, 10000));
    EXPECT_NE(moved, a);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(moved[i], 'a');
    EXPECT_EQ(heap.Resize(moved, 50), moved);
    void* fresh = heap.Resize(nullptr, 10);
    EXPECT_NE(fresh, nullptr);
    for (void* block : {fresh, static_cast<void*>(b), static_cast<void*>(moved)}) heap.Release(block);
    EXPECT_EQ(Fake_Source::held, 0u);
}

// A request beyond the source gives null, and a failed resize leaves its
// block as it was.
TEST_F(Heap_Test, ExhaustionGivesNullAndKeepsTheBlock) {
    Fake_Source::budget = 2 << 20;
    char* a = static_cast<char*>(heap.Allocate(1 << 20));
    ASSERT_NE(a, nullptr);
    memset(a, 'x', 1 << 20);
    EXPECT_EQ(heap.Allocate(3 << 20), nullptr);
    EXPECT_EQ(heap.Resize(a, 3 << 20), nullptr);
    for (int i = 0; i < (1 << 20); i += 4096) ASSERT_EQ(a[i], 'x');
    EXPECT_EQ(heap.Allocate(static_cast<size_t>(-1)), nullptr);
    EXPECT_EQ(heap.Allocate(static_cast<size_t>(-20)), nullptr);
    heap.Release(a);
    EXPECT_EQ(Fake_Source::held, 0u);
}

// Near the largest size the block size and the arena size would wrap
// round to small numbers: such a request gets null and never reaches the
// source as a small one; a resize to it leaves the block alone.
TEST_F(Heap_Test, RequestsNearTheLargestSizeGiveNull) {
    const size_t most = static_cast<size_t>(-1);
    for (size_t below = 0; below <= 160; ++below) {
        Fake_Source::request = most - below;
        Fake_Source::asked_too_little = false;
        ASSERT_EQ(heap.Allocate(most - below), nullptr) << below;
        ASSERT_FALSE(Fake_Source::asked_too_little) << below;
    }
    Fake_Source::request = 0;
    char* a = static_cast<char*>(heap.Allocate(100));
    memset(a, 'r', 100);
    EXPECT_EQ(heap.Resize(a, most - 8), nullptr);
    EXPECT_EQ(heap.Resize(a, most - 100), nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a[i], 'r');
    heap.Release(a);
    EXPECT_EQ(Fake_Source::held, 0u);
}

// Random allocations, resizes and frees, each block filled with its own
// byte: every block keeps its contents, and all memory goes back.
TEST_F(Heap_Test, RandomUseKeepsEveryBlockIntact) {
    std::mt19937 random(7);
    std::map<char*, std::pair<size_t, char>> blocks;
    auto check = [](char* block, size_t size, char fill) {
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], fill);
    };
    for (int step = 0; step < 4000; ++step) {
        size_t size = random() % 4 == 0 ? random() % 400000 : random() % 3000;
        char fill = static_cast<char>(step);
        int action = static_cast<int>(random() % 3);
        if (action == 0 || blocks.empty()) {
            char* block = static_cast<char*>(heap.Allocate(size));
            ASSERT_NE(block, nullptr);
            memset(block, fill, size);
            blocks[block] = {size, fill};
            continue;
        }
        auto it = blocks.begin();
        std::advance(it, random() % blocks.size());
        auto [block, held] = *it;
        check(block, held.first, held.second);
        blocks.erase(it);
        if (action == 1) {
            heap.Release(block);
            continue;
        }
        char* moved = static_cast<char*>(heap.Resize(block, size));
        ASSERT_NE(moved, nullptr);
        check(moved, size < held.first ? size : held.first, held.second);
        memset(moved, fill, size);
        blocks[moved] = {size, fill};
    }
    for (auto& [block, held] : blocks) {
        check(block, held.first, held.second);
        heap.Release(block);
    }
    EXPECT_EQ(Fake_Source::held, 0u);
    EXPECT_EQ(heap.Arenas(), 0u);
}

// Arenas that grow: in place within room kept behind each (Room times
// what was first asked), or else, with Moving, by a move elsewhere.
struct Growing_Source {
    struct Held {
        void* raw;
        size_t room;
    };
    static bool moving;
    static size_t room;
    static std::map<void*, Held>& arenas() {
        static std::map<void*, Held> map;
        return map;
    }
    static void* Obtain(size_t& size) {
        void* raw = malloc(size * room + 16);
        void* arena = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(raw) + 15) & ~uintptr_t{15});
        arenas()[arena] = Held{raw, size * room};
        return arena;
    }
    static void Give_Back(void* arena) {
        free(arenas()[arena].raw);
        arenas().erase(arena);
    }
    static void* Extend(void* arena, size_t held, size_t& size) {
        if (size <= arenas()[arena].room) return arena;
        if (!moving) return nullptr;
        void* moved = Obtain(size);
        memcpy(moved, arena, held);
        Give_Back(arena);
        return moved;
    }
};
bool Growing_Source::moving;
size_t Growing_Source::room;

// A block that outgrows the first arena moves once into an arena of its
// own, which then grows with it: in place, or moved by the source, its
// bytes kept either way; a smaller block beside it stays where it is.
TEST(Heap_Growing, ABlockAloneInItsArenaGrowsWithIt) {
    for (bool moving : {false, true}) {
        Growing_Source::moving = moving;
        Growing_Source::room = moving ? 1 : 64;
        Heap heap{Arena_Source{Growing_Source::Obtain, Growing_Source::Give_Back,
                               Growing_Source::Extend}};
        char* small = static_cast<char*>(heap.Allocate(100));
        memset(small, 's', 100);
        char* line = static_cast<char*>(heap.Allocate(1000));
        size_t size = 1000;
        for (size_t i = 0; i < size; ++i) line[i] = static_cast<char>(i % 251);
        char* alone = nullptr;
        for (size_t grown = 2000; grown <= (4 << 20); grown = grown * 3 / 2) {
            char* moved = static_cast<char*>(heap.Resize(line, grown));
            ASSERT_NE(moved, nullptr);
            for (size_t i = 0; i < size; i += 997) ASSERT_EQ(moved[i], static_cast<char>(i % 251));
            for (size_t i = size; i < grown; ++i) moved[i] = static_cast<char>(i % 251);
            if (grown >= Heap::Minimum_Arena && alone == nullptr) alone = moved;
            if (!moving && alone != nullptr) {
                EXPECT_EQ(moved, alone) << grown;
            }
            line = moved;
            size = grown;
        }
        EXPECT_EQ(heap.Arenas(), 2u);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(small[i], 's');
        heap.Release(line);
        heap.Release(small);
        EXPECT_EQ(heap.Arenas(), 0u);
        EXPECT_TRUE(Growing_Source::arenas().empty());
    }
}

}  // namespace
