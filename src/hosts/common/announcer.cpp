// The announcer: the screen's words heard at every wait, settled against flicker, and what came
// said once, together with what came with it. Time moves only between readings, so every settling
// and every announcement falls at a time worked out from the readings' times alone.
#include "hosts/common/announcer.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "pc/machine.h"

namespace pc {
namespace {

// Enough to remember every drawing of several screens; an older one said again is no harm.
constexpr std::size_t kSerialsRemembered = 4096;

// A word as the screen shows it: what it is, where it stands, what it says; a label also which
// one it is, so that the same words labelled anew (a new word's blanks) come anew.
using WordKey = std::tuple<WordKind, int, int, int, int, std::string, uint64_t>;

WordKey KeyOf(const ScreenWord& word) {
  return {word.kind,
          word.x_px,
          word.y_px,
          word.width_px,
          word.height_px,
          word.text,
          word.kind == WordKind::kLabel ? word.serial : 0};
}

struct Standing {
  ScreenWord word;
  bool present = true;     // in the latest reading
  bool settled = false;    // has stood kSettleMs: counts as on the screen
  uint64_t since_ms = 0;   // present without a break since (while not settled)
  uint64_t absent_ms = 0;  // missing since (while settled and not present)
};

bool Overlap(const ScreenWord& a, const ScreenWord& b) {
  return a.x_px < b.x_px + b.width_px && b.x_px < a.x_px + a.width_px &&
         a.y_px < b.y_px + b.height_px && b.y_px < a.y_px + a.height_px;
}

bool Within(const ScreenWord& inner, const ScreenWord& outer) {
  return inner.x_px >= outer.x_px && inner.y_px >= outer.y_px &&
         inner.x_px + inner.width_px <= outer.x_px + outer.width_px &&
         inner.y_px + inner.height_px <= outer.y_px + outer.height_px;
}

bool IsLoneCharacter(const ScreenWord& word) {
  const auto characters = std::count_if(word.text.begin(), word.text.end(), [](char c) {
    return (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  });
  return word.kind == WordKind::kText && characters == 1;
}

// On the line of outer: its middle lies within outer's height.
bool MiddleWithin(const ScreenWord& word, const ScreenWord& outer) {
  const int middle = word.y_px + word.height_px / 2;
  return middle >= outer.y_px && middle < outer.y_px + outer.height_px;
}

bool EndsASentence(const std::string& text) {
  return !text.empty() && std::string_view(".?!:").find(text.back()) != std::string_view::npos;
}

}  // namespace

struct Announcer::State {
  std::map<WordKey, Standing> standing;
  // Settled since the last announcement, in the order they did; a lone letter with the line it
  // stood in then.
  struct Came {
    ScreenWord word;
    std::string line;
  };
  std::vector<Came> came;
  uint64_t last_change_ms = 0;  // when the settled words last changed
  bool graphics = false;
  std::set<uint64_t> said;
  std::deque<uint64_t> said_order;

  void Advance(uint64_t to_ms, std::vector<Announcement>& out);
  bool Waiting(const ScreenWord& word) const;
  bool Replaced(const ScreenWord& word) const;
  void Take(const ScreenWords& words, uint64_t at_ms);
  void Say(uint64_t at_ms, std::vector<Announcement>& out);
  void Remember(uint64_t serial);
  void Forget(uint64_t serial);
  std::vector<ScreenWord> Settled() const;
  std::string LineOf(const ScreenWord& word) const;
};

// Settlings and goings in time order up to to_ms, and what came said once the screen has stood
// kQuietMs after the last of them.
void Announcer::State::Advance(uint64_t to_ms, std::vector<Announcement>& out) {
  for (;;) {
    uint64_t next_ms = kUntilKey;
    auto next = standing.end();
    for (auto it = standing.begin(); it != standing.end(); ++it) {
      const Standing& s = it->second;
      uint64_t at_ms = kUntilKey;
      if (s.present && !s.settled) at_ms = s.since_ms + kSettleMs;
      if (!s.present && s.settled) at_ms = s.absent_ms + kSettleMs;
      // At one time, what goes goes first: the screen it leaves is said before the next one.
      const bool goes_first = at_ms == next_ms && !s.present && next->second.present;
      if (at_ms < next_ms || goes_first) next_ms = at_ms, next = it;
    }
    const uint64_t say_ms = came.empty() ? kUntilKey : last_change_ms + kQuietMs;
    if (!came.empty() && say_ms <= next_ms && say_ms <= to_ms) {
      Say(say_ms, out);
      continue;
    }
    if (next == standing.end() || next_ms > to_ms) return;
    Standing& s = next->second;
    if (s.present) {
      last_change_ms = next_ms;
      s.settled = true;
      came.push_back({s.word, IsLoneCharacter(s.word) ? LineOf(s.word) : std::string()});
      continue;
    }
    // What came is said before it goes, unless something else took its place.
    if (Waiting(s.word) && !Replaced(s.word)) Say(next_ms, out);
    last_change_ms = next_ms;
    if (s.word.kind == WordKind::kCells) Forget(s.word.serial);
    standing.erase(next);
  }
}

bool Announcer::State::Waiting(const ScreenWord& word) const {
  return std::any_of(came.begin(), came.end(),
                     [&word](const Came& c) { return KeyOf(c.word) == KeyOf(word); });
}

bool Announcer::State::Replaced(const ScreenWord& word) const {
  return std::any_of(standing.begin(), standing.end(), [&word](const auto& entry) {
    return entry.second.present && KeyOf(entry.second.word) != KeyOf(word) &&
           Overlap(entry.second.word, word);
  });
}

// A word that comes back within kSettleMs of going never went; one that goes before it settled
// was never there.
void Announcer::State::Take(const ScreenWords& words, uint64_t at_ms) {
  graphics = words.graphics;
  std::set<WordKey> seen;
  for (const ScreenWord& word : words.words) {
    const WordKey key = KeyOf(word);
    seen.insert(key);
    auto [it, added] = standing.try_emplace(key, Standing{word, true, false, at_ms, 0});
    it->second.word = word;
    it->second.present = true;
  }
  for (auto it = standing.begin(); it != standing.end();) {
    Standing& s = it->second;
    if (!seen.contains(it->first) && s.present) {
      if (!s.settled) {
        it = standing.erase(it);
        continue;
      }
      s.present = false;
      s.absent_ms = at_ms;
    }
    ++it;
  }
}

std::vector<ScreenWord> Announcer::State::Settled() const {
  std::vector<ScreenWord> words;
  for (const auto& [key, s] : standing) {
    if (s.settled && s.present) words.push_back(s.word);
  }
  SortInReadingOrder(words);
  return words;
}

// The line of the settled screen that holds word: a letter of the secret word means nothing
// without the row it stands in.
std::string Announcer::State::LineOf(const ScreenWord& word) const {
  ScreenWords line{graphics, {}};
  const int top = word.y_px, bottom = word.y_px + word.height_px;
  for (const ScreenWord& other : Settled()) {
    const int middle = other.y_px + other.height_px / 2;
    if (middle >= top && middle < bottom) line.words.push_back(other);
  }
  const std::vector<std::string> lines = ReadingLines(line);
  return lines.empty() ? word.text : lines.front();
}

void Announcer::State::Say(uint64_t at_ms, std::vector<Announcement>& out) {
  std::vector<Came> came_now;
  came_now.swap(came);
  const std::vector<ScreenWord> settled = Settled();
  std::vector<ScreenWord> told;
  std::map<uint64_t, std::string> lines_of;  // a lone letter's line, by its serial
  for (std::size_t i = 0; i < came_now.size(); ++i) {
    const ScreenWord& word = came_now[i].word;
    // The row as it stands now, or as it stood when the letter came if it has gone since.
    if (!came_now[i].line.empty()) {
      const bool standing_now = std::any_of(settled.begin(), settled.end(), [&word](const auto& w) {
        return KeyOf(w) == KeyOf(word);
      });
      lines_of[word.serial] = standing_now ? LineOf(word) : came_now[i].line;
    }
    // Come back with a picture put back, or drawn over by what came after it: said already.
    if (said.contains(word.serial)) continue;
    const bool gone = std::none_of(settled.begin(), settled.end(), [&word](const ScreenWord& w) {
      return KeyOf(w) == KeyOf(word);
    });
    const bool replaced =
        gone && std::any_of(came_now.begin() + static_cast<long>(i) + 1, came_now.end(),
                            [&word](const Came& later) { return Overlap(later.word, word); });
    const bool labelled =
        word.kind == WordKind::kText &&
        std::any_of(settled.begin(), settled.end(), [&word](const ScreenWord& label) {
          return label.kind == WordKind::kLabel && Within(word, label);
        });
    if (!replaced && !labelled) told.push_back(word);
  }
  for (const Came& c : came_now) Remember(c.word.serial);
  SortInReadingOrder(told);
  std::vector<std::string> parts;
  for (std::size_t first = 0; first < told.size();) {
    std::size_t end = first + 1;
    while (end < told.size() && MiddleWithin(told[end], told[first])) ++end;
    const std::vector<ScreenWord> line(told.begin() + static_cast<long>(first),
                                       told.begin() + static_cast<long>(end));
    const auto lone = std::find_if(line.begin(), line.end(), IsLoneCharacter);
    for (std::string& part : lone != line.end() ? std::vector<std::string>{lines_of[lone->serial]}
                                                : ReadingLines({graphics, line})) {
      if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
    }
    first = end;
  }
  if (parts.empty()) return;
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += EndsASentence(text) ? " " : ". ";
    text += part;
  }
  out.push_back({at_ms, std::move(text)});
}

void Announcer::State::Remember(uint64_t serial) {
  if (!said.insert(serial).second) return;
  said_order.push_back(serial);
  if (said_order.size() > kSerialsRemembered) {
    said.erase(said_order.front());
    said_order.pop_front();
  }
}

// A text screen's words are said again when they come again after going.
void Announcer::State::Forget(uint64_t serial) {
  said.erase(serial);
}

Announcer::Announcer() : state_(std::make_unique<State>()) {}
Announcer::~Announcer() = default;
Announcer::Announcer(Announcer&&) noexcept = default;
Announcer& Announcer::operator=(Announcer&&) noexcept = default;

std::vector<Announcement> Announcer::Hear(const ScreenWords& words, uint64_t from_ms,
                                          uint64_t until_ms) {
  std::vector<Announcement> said;
  state_->Advance(from_ms, said);
  state_->Take(words, from_ms);
  state_->Advance(std::max(from_ms, until_ms), said);
  return said;
}

std::vector<Announcement> Announcer::Hear(const Machine& machine, uint64_t until_ms) {
  return Hear(ReadScreenWords(machine), machine.now_ms, until_ms);
}

std::vector<Announcement> Announcer::Finish(uint64_t end_ms) {
  std::vector<Announcement> said;
  state_->Advance(end_ms, said);
  if (!state_->came.empty()) state_->Say(end_ms, said);
  return said;
}

}  // namespace pc
