/*
 * Compares the class table with a fixed list of ids, order included, then registers it in a fresh
 * dictionary and builds one actor through each id's factory.
 */
#include "engine/actors/actor_classes.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {
namespace {

// The classes in registration order; a class takes its row here as it is built.
TEST(ActorClassesTest, TheRowsOfTheBuiltClassesAreRegisteredInOrderAndOtherIdsAreRefused) {
    std::vector<uint16_t> ids;
    for (const ActorClassRow& row : ActorClassTable()) ids.push_back(row.class_id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{2, 28, 7, 29, 5, 12, 11, 6, 1, 14, 22, 4, 23, 25, 27, 26, 30, 34}));

    TitleDictionary dictionary;
    RegisterActorClasses(dictionary);
    EXPECT_EQ(dictionary.Classes().Count(), ids.size());
    for (uint16_t id : ids) {
        // Find gives back a factory, called here with id 40 and no context, so each listed class
        // must be constructible with a null context.
        std::unique_ptr<Actor> actor = dictionary.Classes().Find(id)(40, nullptr);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->TypeId(), id);
        EXPECT_EQ(actor->Id(), 40);
    }
    // The lookup itself throws, before any factory is called.
    for (uint16_t refused : {17, 24, 99}) {
        EXPECT_THROW(dictionary.Classes().Find(refused), EX_ActorMapBadActorClassId) << refused;
    }
}

}  // namespace
}  // namespace vardo
