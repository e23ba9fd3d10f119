#pragma once

#include <QStringList>

#include <memory>
#include <vector>

#include "bank/items.h"

namespace velloq {

namespace test {
class AppFixture;
}

inline constexpr int kSubject = 12;
inline constexpr int kItems = 999;

// The three categories the items take in turn.
const QStringList& assemblyCategories();

// The whole program on a fresh store, a controller logged in, with a 999-item multiple-choice subject: Thai stems
// with a formula and five choices in enciphered content files, full statistics, objectives 1 … 10 (a hundred items
// each) and the categories in turn.
std::unique_ptr<test::AppFixture> bank999();
// The items of that subject as SubjectItems::list() reads them (the bank is dropped afterwards).
std::vector<Item> items999();

}  // namespace velloq
