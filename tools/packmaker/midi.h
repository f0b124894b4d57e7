// Tunes written as text, arranged and written as Standard MIDI Files (format 1) for any
// General MIDI synthesizer, such as the one behind the Windows MCI sequencer.
//
// Voice notation, tokens separated by blanks:
//   C4q        a note: letter A-G, then '#' or 'b', then the octave (C4 is middle C), then the length:
//              w h q e s (whole to sixteenth), '.' after it for dotted, 't' for a triplet.
//              Octave and length may be left out; they carry over from the note before.
//   C4+E4+G4h  several notes struck together.
//   rq         a rest (any length, as for notes).
//   G4h~       tied to the next note, which must have the same pitches.
//   |          a bar line: the bar before it must be exactly one bar long, except the first,
//              which may be a shorter pickup; every voice of a tune has the same pickup.
//   pp p mp mf f ff   loudness from here on.
//   @Flute     change instrument here (the names of the gm namespace).
//   ^12        transpose what follows by that many semitones (^0 ends it).
//
// Chord chart notation, for the accompaniment: bars separated by '|', starting after the pickup;
// each bar holds chord symbols sharing it evenly (root, then m 7 m7 maj7 dim aug sus2 sus4 6 5,
// then /bass), or with ":beats" to give a chord its own number of beats; '-' is silence,
// '%' repeats the bar before, '@Name' changes the chord instrument.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace packmaker {

struct Instrument {
    std::uint8_t program;  // General MIDI program number, counted from 0
    const char* name;
};

namespace gm {
inline constexpr Instrument Piano{0, "Acoustic Grand Piano"};
inline constexpr Instrument Harpsichord{6, "Harpsichord"};
inline constexpr Instrument Celesta{8, "Celesta"};
inline constexpr Instrument MusicBox{10, "Music Box"};
inline constexpr Instrument ChurchOrgan{19, "Church Organ"};
inline constexpr Instrument Accordion{21, "Accordion"};
inline constexpr Instrument NylonGuitar{24, "Acoustic Guitar (nylon)"};
inline constexpr Instrument AcousticBass{32, "Acoustic Bass"};
inline constexpr Instrument Violin{40, "Violin"};
inline constexpr Instrument Cello{42, "Cello"};
inline constexpr Instrument Contrabass{43, "Contrabass"};
inline constexpr Instrument Pizzicato{45, "Pizzicato Strings"};
inline constexpr Instrument Harp{46, "Orchestral Harp"};
inline constexpr Instrument Strings{48, "String Ensemble 1"};
inline constexpr Instrument SlowStrings{49, "String Ensemble 2"};
inline constexpr Instrument Trumpet{56, "Trumpet"};
inline constexpr Instrument FrenchHorn{60, "French Horn"};
inline constexpr Instrument Oboe{68, "Oboe"};
inline constexpr Instrument EnglishHorn{69, "English Horn"};
inline constexpr Instrument Bassoon{70, "Bassoon"};
inline constexpr Instrument Clarinet{71, "Clarinet"};
inline constexpr Instrument Flute{73, "Flute"};
inline constexpr Instrument Recorder{74, "Recorder"};
inline constexpr Instrument PanFlute{75, "Pan Flute"};
inline constexpr Instrument Shakuhachi{77, "Shakuhachi"};
inline constexpr Instrument Koto{107, "Koto"};
inline constexpr Instrument Fiddle{110, "Fiddle"};
}  // namespace gm

struct Meter {
    int beats;  // per bar
    int unit;   // 4 for quarter-note beats, 8 for eighths
};

// How the accompaniment sounds each chord of the chart.
enum class Pattern {
    Sustain,   // held chords over a held root: strings, organ
    Pulse,     // the chord on every beat, root and fifth in the bass
    Strum,     // like Pulse, the strings sounded one after another as on a guitar
    Waltz,     // the root on the first beat, the chord on the others
    Alberti,   // low-high-middle-high in eighths over a held root
    Arpeggio,  // the chord broken upward and back in ringing eighths over a held root
};

struct Voice {
    std::string name;
    Instrument instrument;
    std::string notes;
    int volume = 100;    // channel volume, controller 7
    int pan = 64;        // 0 left, 64 centre, 127 right
    bool pedal = false;  // the sustain pedal taken in every bar, as a pianist's left hand would
};

struct Accompaniment {
    std::string chords;
    Pattern pattern;
    Instrument chordInstrument;
    std::optional<Instrument> bassInstrument;  // none: the chords alone
    int volume = 80;
    int bassVolume = 88;
};

struct Tune {
    std::string file;   // name inside the archive
    std::string title;  // plain ASCII; written as the sequence name
    int tempo;          // quarter notes per minute
    Meter meter;
    std::vector<Voice> voices;
    std::optional<Accompaniment> accompaniment;
    int ritardandoBars = 2;  // the closing bars slow down to about 70 % of the tempo
};

struct MidiFile {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> instruments;  // every instrument the piece uses, in order of entry
    double seconds = 0;                    // playing time, read back from the written bytes
};

// Throws std::runtime_error naming the tune, voice and bar of any notation fault.
MidiFile makeMidi(const Tune& tune);

// Playing time of a Standard MIDI File in seconds: the last end-of-track, in ticks, converted
// through every tempo change. Throws std::runtime_error if the file is malformed.
double midiSeconds(std::span<const std::uint8_t> smf);

}  // namespace packmaker
