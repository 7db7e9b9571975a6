/*
 * Parses the text notation into notes, chords, degree steps and drum hits. The word-based parsers
 * share words, which splits on spaces, newlines and bar lines, and the melody and chord parsers
 * share readPitchClass, which turns a letter with an optional '#' or 'b' into semitones above C.
 * The melody and degree parsers keep a running position in eighths, with each item starting where
 * the previous one ended.
 */
#include "score.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace assetgen {
namespace {

// Semitones above C of the note letters A to G.
constexpr int letterSemitones[] = {9, 11, 0, 2, 4, 5, 7};

// Reads a note name at the start of `token`, advancing past it; returns the pitch class plus any
// sharp or flat, relative to C.
int readPitchClass(std::string_view& token) {
    // A lowercase letter is upper-cased before indexing, yet a 'b' after the letter still means
    // flat. "Bb3" gives 11 - 1 = 10 and leaves "3" in the token.
    int semitone = letterSemitones[std::toupper(token[0]) - 'A'];
    token.remove_prefix(1);
    if (!token.empty() && token[0] == '#') {
        ++semitone;
        token.remove_prefix(1);
    } else if (!token.empty() && token[0] == 'b') {
        --semitone;
        token.remove_prefix(1);
    }
    return semitone;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \n|", at);
        if (start == std::string_view::npos) {
            break;
        }
        // A word runs to the next separator, or to the end of the text when find_first_of returns
        // npos.
        const size_t end = std::min(text.find_first_of(" \n|", start), text.size());
        out.push_back(text.substr(start, end - start));
        at = end;
    }
    return out;
}

}  // namespace

std::vector<ScoreNote> ParseMelody(std::string_view melody) {
    std::vector<ScoreNote> notes;
    double position = 0;
    for (std::string_view token : words(melody)) {
        ScoreNote note{.start = position};
        const size_t slash = token.find('/');
        if (slash != std::string_view::npos) {
            // The length is in eighths and may be fractional, as in "A4/1.5".
            note.length = std::stod(std::string(token.substr(slash + 1)));
            token = token.substr(0, slash);
        }
        if (token != "-") {
            const int pitchClass = readPitchClass(token);
            // The octave is one digit, and 4 when it is left out. "A4" gives 12 * 5 + 9 = 69, and
            // "Cb4" gives 60 - 1 = 59.
            const int octave = token.empty() ? 4 : token[0] - '0';
            note.midi = 12 * (octave + 1) + pitchClass;
        }
        notes.push_back(note);
        position += note.length;
    }
    return notes;
}

std::vector<Chord> ParseChords(std::string_view chords) {
    std::vector<Chord> out;
    for (std::string_view token : words(chords)) {
        const int pitchClass = readPitchClass(token);
        // 48 is C in octave 3. Adding 12 wraps a flat below C, so "Cb" gives (-1 + 12) % 12 = 11
        // and a root of 59. Only a remaining "m" marks minor, so "Am" gives root 57, minor.
        out.push_back({.root = 48 + (pitchClass + 12) % 12, .minor = token == "m"});
    }
    return out;
}

std::vector<DegreeStep> ParseDegrees(std::string_view line) {
    std::vector<DegreeStep> steps;
    double position = 0;
    for (std::string_view token : words(line)) {
        // The degree is the first character. A length is read only when '/' is the second
        // character and something follows it.
        DegreeStep step{.degree = token[0], .start = position};
        if (token.size() > 2 && token[1] == '/') {
            step.length = std::stod(std::string(token.substr(2)));
        }
        steps.push_back(step);
        position += step.length;
    }
    return steps;
}

std::vector<DrumHit> ParseDrums(std::string_view pattern) {
    std::vector<DrumHit> hits;
    int step = 0;
    // Every character other than a space or '|' advances one sixteenth, so a '.' is a silent step.
    // "x.o." gives hits at step 0 (1.0) and step 2 (0.45).
    for (char c : pattern) {
        if (c == ' ' || c == '|') {
            continue;
        }
        if (c == 'x' || c == 'o') {
            hits.push_back({.step = step, .velocity = c == 'x' ? 1.0 : 0.45});
        }
        ++step;
    }
    return hits;
}

}  // namespace assetgen
