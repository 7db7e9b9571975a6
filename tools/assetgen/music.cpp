#include "music.h"

#include <string_view>

#include "instruments.h"
#include "score.h"

namespace assetgen {
namespace {

// ---- The score ----------------------------------------------------------------------------------
// Three passages of eight bars: the theme (A), its answer in the relative major (B), and the theme
// again with a second voice and the harp (A'). Every passage ends on E, which leads back to A
// minor.

constexpr std::string_view chords =
    "Am F C G  | Am F G E "   // A
    "F G Em Am | Dm Am F E "  // B
    "Am F C G  | Am F G E";   // A'

constexpr std::string_view theme =
    "A4/2 C5 E5 A5/3 G5 | F5/2 E5 C5 A4/4  | G4/2 C5 E5 G5/3 F5 | E5/2 D5 B4 D5/4 |"
    "A4/2 C5 E5 A5/3 B5 | C6/2 B5 A5 F5/4  | G5/2 F5 D5 B4/2 D5/2 | E5/6 G#4/2 |";

constexpr std::string_view answer =
    "A5/3 G5 F5/2 C5/2 | B4/3 D5 G5/4 | G5/3 E5 B4/2 E5/2 | C5/2 B4 A4 E5/4 |"
    "F5/2 E5 D5 A4/2 D5/2 | E5/2 C5 A4 C5/2 E5/2 | F5/2 E5 D5 C5/2 B4/2 | G#4/4 B4/2 E5/2 |";

// The second voice of A', moving in half notes under the theme.
constexpr std::string_view counterVoice =
    "E4/4 A4/4 | A4/4 F4/4 | G4/4 E4/4 | D4/4 G4/4 |"
    "E4/4 C5/4 | A4/4 C5/4 | B4/4 G4/4 | G#4/4 B4/2 D5/2 |";

// Bass and harp lines as chord degrees: R root, T third, F fifth, O octave; lengths in eighths.
constexpr std::string_view drivingBass = "R/3 R R/2 F O";
constexpr std::string_view steadyBass = "R/4 F/2 O/2";
constexpr std::string_view harpFigure = "R T F O T F O F";

// Drums, a bar at a time. The B passage drops into a half-time feel; the last bar of each
// passage fills with toms.
struct DrumBar {
    std::string_view kick;
    std::string_view snare;
    std::string_view hat;
    std::string_view openHat;
    std::string_view toms;
};

constexpr DrumBar groove{"x.......x.x.....", "....x.......x...", "x.o.x.o.x.o.x.o.",
                         "................", "................"};
constexpr DrumBar grooveOpen{"x.......x.x.....", "....x.......x...", "x.o.x.o.x.o.x...",
                             "..............x.", "................"};
constexpr DrumBar halfTime{"x......x..x.....", "........x.......", "x.o.x.o.x.o.x.o.",
                           "................", "................"};
constexpr DrumBar fill{"x.......x.......", "....x...o.o.....", "x.o.x.o.x.......",
                       "................", "............xxxx"};

const DrumBar& drumsForBar(int bar) {
    if (bar % 8 == 7) {
        return fill;
    }
    if (bar >= 8 && bar < 16) {
        return halfTime;
    }
    return bar % 4 == 3 ? grooveOpen : groove;
}

constexpr double tomPitches[] = {196, 165, 131, 110};

// ---- Rendering ----------------------------------------------------------------------------------

constexpr double eighthSeconds = 30.0 / MusicTempo;
constexpr int eighthsPerBar = 8;
constexpr double tailSeconds = 4;  // the longest ring of any note, folded back onto the start

size_t eighthFrames() {
    return Samples(eighthSeconds);
}
size_t at(double eighths) {
    return static_cast<size_t>(eighths * static_cast<double>(eighthFrames()));
}

// The dry mix, and what is sent to the reverb.
struct Buses {
    Stereo dry;
    Stereo send;

    void Add(double eighths, const std::vector<float>& sound, double gain, double pan,
             double reverb) {
        Mix(dry, at(eighths), sound, gain, pan);
        Mix(send, at(eighths), sound, gain * reverb, pan);
    }
};

int degree(const Chord& chord, char symbol) {
    switch (symbol) {
        case 'T':
            return chord.root + (chord.minor ? 3 : 4);
        case 'F':
            return chord.root + 7;
        case 'O':
            return chord.root + 12;
        default:
            return chord.root;
    }
}

// Plays a line of chord degrees ("R/3 F O") over every bar from `firstBar` to `lastBar`.
template <typename Play>
void playDegrees(std::string_view line, int firstBar, int lastBar,
                 const std::vector<Chord>& harmony, Play play) {
    const std::vector<DegreeStep> steps = ParseDegrees(line);
    for (int bar = firstBar; bar <= lastBar; ++bar) {
        for (const DegreeStep& step : steps) {
            play(degree(harmony[bar], step.degree), bar * eighthsPerBar + step.start, step.length);
        }
    }
}

void playMelody(Buses& buses, std::string_view melody, int firstBar, double gain, double pan) {
    for (const ScoreNote& note : ParseMelody(melody)) {
        if (note.midi == 0) {
            continue;
        }
        // Notes are played slightly detached, as a singer would breathe between them.
        const double seconds = note.length * eighthSeconds * 0.92;
        buses.Add(firstBar * eighthsPerBar + note.start, Lead(note.midi, seconds), gain, pan, 0.5);
    }
}

void playHarmony(Buses& buses, const std::vector<Chord>& harmony) {
    const double barSeconds = eighthsPerBar * eighthSeconds;
    for (int bar = 0; bar < MusicBars; ++bar) {
        const Chord& chord = harmony[bar];
        const int voicing[] = {chord.root, degree(chord, 'T'), degree(chord, 'F')};
        for (int i = 0; i < 3; ++i) {
            for (double detune : {-7.0, 7.0}) {
                buses.Add(bar * eighthsPerBar, PadVoice(voicing[i] + 12, barSeconds, detune), 0.05,
                          detune < 0 ? -0.6 : 0.6, 0.6);
            }
        }
    }
    auto bass = [&](int midi, double start, double length) {
        buses.Add(start, Bass(midi - 12, length * eighthSeconds * 0.9), 0.42, 0, 0);
    };
    playDegrees(drivingBass, 0, 7, harmony, bass);
    playDegrees(steadyBass, 8, 15, harmony, bass);
    playDegrees(drivingBass, 16, 23, harmony, bass);

    uint32_t seed = 1;
    double pan = -0.5;
    auto harp = [&](int midi, double start, double) {
        buses.Add(start, Harp(midi + 12, seed++), 0.2, pan, 0.5);
        pan = -pan;
    };
    playDegrees(harpFigure, 8, 23, harmony, harp);
}

void playDrums(Buses& buses) {
    uint32_t seed = 100;
    const std::vector<float> kick = Kick();
    for (int bar = 0; bar < MusicBars; ++bar) {
        const DrumBar& drums = drumsForBar(bar);
        const double start = bar * eighthsPerBar;
        auto step = [&](const DrumHit& hit) { return start + hit.step / 2.0; };
        for (const DrumHit& hit : ParseDrums(drums.kick)) {
            buses.Add(step(hit), kick, 0.75 * hit.velocity, 0, 0.05);
        }
        for (const DrumHit& hit : ParseDrums(drums.snare)) {
            buses.Add(step(hit), Snare(seed++), 0.42 * hit.velocity, 0.05, 0.3);
        }
        for (const DrumHit& hit : ParseDrums(drums.hat)) {
            buses.Add(step(hit), HiHat(false, seed++), 0.14 * hit.velocity, 0.3, 0.15);
        }
        for (const DrumHit& hit : ParseDrums(drums.openHat)) {
            buses.Add(step(hit), HiHat(true, seed++), 0.12 * hit.velocity, 0.3, 0.2);
        }
        int tom = 0;
        for (const DrumHit& hit : ParseDrums(drums.toms)) {
            buses.Add(step(hit), Tom(tomPitches[tom % 4]), 0.5 * hit.velocity, -0.3 + 0.2 * tom,
                      0.3);
            ++tom;
        }
        if (bar % 8 == 0) {
            buses.Add(start, Crash(seed++), 0.16, -0.2, 0.3);
        }
    }
}

// Adds what rang past the loop's end onto its beginning, then cuts the tail off.
void foldTail(Stereo& sound, size_t loopFrames) {
    for (auto* channel : {&sound.left, &sound.right}) {
        for (size_t i = loopFrames; i < channel->size(); ++i) {
            (*channel)[i % loopFrames] += (*channel)[i];
        }
        channel->resize(loopFrames);
    }
}

// The reverb of a loop that has always been playing: run over two turns of the loop and keep the
// second, whose echoes at the start come from the end of the first.
Stereo loopedReverb(const Stereo& send) {
    const size_t frames = send.Frames();
    Stereo twice(2 * frames);
    for (size_t i = 0; i < 2 * frames; ++i) {
        twice.left[i] = send.left[i % frames];
        twice.right[i] = send.right[i % frames];
    }
    const Stereo wet = Reverberate(twice, 0.62, 0.35);
    Stereo out(frames);
    for (size_t i = 0; i < frames; ++i) {
        out.left[i] = wet.left[frames + i];
        out.right[i] = wet.right[frames + i];
    }
    return out;
}

}  // namespace

size_t MusicLoopFrames() {
    return static_cast<size_t>(MusicBars * eighthsPerBar) * eighthFrames();
}

Stereo RenderMusic() {
    const size_t loopFrames = MusicLoopFrames();
    Buses buses{.dry = Stereo(loopFrames + Samples(tailSeconds)),
                .send = Stereo(loopFrames + Samples(tailSeconds))};
    const std::vector<Chord> harmony = ParseChords(chords);

    playMelody(buses, theme, 0, 0.3, 0.1);
    playMelody(buses, answer, 8, 0.3, 0.1);
    playMelody(buses, theme, 16, 0.3, 0.1);
    playMelody(buses, counterVoice, 16, 0.17, -0.45);
    playHarmony(buses, harmony);
    playDrums(buses);

    foldTail(buses.dry, loopFrames);
    foldTail(buses.send, loopFrames);
    const Stereo wet = loopedReverb(buses.send);
    Stereo music = buses.dry;
    for (size_t i = 0; i < loopFrames; ++i) {
        music.left[i] += wet.left[i];
        music.right[i] += wet.right[i];
    }
    return music;
}

}  // namespace assetgen
