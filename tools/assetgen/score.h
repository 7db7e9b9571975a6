// Music written as text, so that the theme can be read and changed like a lead sheet.
//
// A melody is a row of notes: a name with its octave ("A4", "C#5", "Bb3") or '-' for a rest,
// optionally followed by '/' and its length in eighth notes (one eighth when left out). Bar lines
// '|' are for the reader only. Chords are names such as "Am", "F", "E" (major or minor triads).
// Drum parts are sixteen steps a bar: 'x' a hit, 'o' a soft hit, '.' nothing.
#pragma once

#include <string_view>
#include <vector>

namespace assetgen {

struct ScoreNote {
    int midi = 0;      // 0 for a rest
    double start = 0;  // in eighth notes from the start of the passage
    double length = 1;
};

std::vector<ScoreNote> ParseMelody(std::string_view melody);

struct Chord {
    int root = 0;  // MIDI note number of the root in octave 3
    bool minor = false;
};

std::vector<Chord> ParseChords(std::string_view chords);

// A line over the chords, written in degrees: R root, T third, F fifth, O octave, each with an
// optional '/' and length in eighths, like the notes of a melody.
struct DegreeStep {
    char degree = 'R';
    double start = 0;
    double length = 1;
};

std::vector<DegreeStep> ParseDegrees(std::string_view line);

// Steps with their loudness (1 for 'x', 0.45 for 'o'); the index is the sixteenth in the bar.
struct DrumHit {
    int step = 0;
    double velocity = 1;
};

std::vector<DrumHit> ParseDrums(std::string_view pattern);

}  // namespace assetgen
