#include "midi.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace packmaker {
namespace {

constexpr std::uint32_t kQuarter = 480;  // ticks per quarter note: divisible by 3 and by 16

struct Note {
    std::uint32_t start;
    std::uint32_t length;
    int pitch;
    int velocity;
};

struct ProgramChange {
    std::uint32_t tick;
    Instrument instrument;
};

// What one channel plays.
struct Line {
    std::vector<Note> notes;
    std::vector<ProgramChange> programs;
    std::uint32_t end = 0;
};

[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error(where + ": " + what);
}

std::uint32_t barTicks(Meter m)
{
    return static_cast<std::uint32_t>(m.beats) * 4 * kQuarter / m.unit;
}
std::uint32_t beatTicks(Meter m)
{
    return 4 * kQuarter / static_cast<std::uint32_t>(m.unit);
}

std::vector<std::string> tokensOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) {
        tokens.push_back(token);
    }
    return tokens;
}

const Instrument& instrumentNamed(std::string_view name, const std::string& where)
{
#define JINGX_INSTRUMENT(id)                                                                                           \
    {                                                                                                                  \
#id, gm::id                                                                                                    \
    }
    static const std::pair<std::string_view, Instrument> all[] = {
        JINGX_INSTRUMENT(Piano),       JINGX_INSTRUMENT(Harpsichord),  JINGX_INSTRUMENT(Celesta),
        JINGX_INSTRUMENT(MusicBox),    JINGX_INSTRUMENT(ChurchOrgan),  JINGX_INSTRUMENT(Accordion),
        JINGX_INSTRUMENT(NylonGuitar), JINGX_INSTRUMENT(AcousticBass), JINGX_INSTRUMENT(Violin),
        JINGX_INSTRUMENT(Cello),       JINGX_INSTRUMENT(Contrabass),   JINGX_INSTRUMENT(Pizzicato),
        JINGX_INSTRUMENT(Harp),        JINGX_INSTRUMENT(Strings),      JINGX_INSTRUMENT(SlowStrings),
        JINGX_INSTRUMENT(Trumpet),     JINGX_INSTRUMENT(FrenchHorn),   JINGX_INSTRUMENT(Oboe),
        JINGX_INSTRUMENT(EnglishHorn), JINGX_INSTRUMENT(Bassoon),      JINGX_INSTRUMENT(Clarinet),
        JINGX_INSTRUMENT(Flute),       JINGX_INSTRUMENT(Recorder),     JINGX_INSTRUMENT(PanFlute),
        JINGX_INSTRUMENT(Shakuhachi),  JINGX_INSTRUMENT(Koto),         JINGX_INSTRUMENT(Fiddle),
    };
#undef JINGX_INSTRUMENT
    for (const auto& [id, instrument] : all) {
        if (id == name) {
            return instrument;
        }
    }
    fail(where, "no instrument named '" + std::string(name) + "'");
}

// A pitch class from a letter and an optional accidental at token[pos].
int readPitchClass(std::string_view token, std::size_t& pos, const std::string& where)
{
    static constexpr int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pos >= token.size() || token[pos] < 'A' || token[pos] > 'G') {
        fail(where, "expected a note letter in '" + std::string(token) + "'");
    }
    int pc = steps[token[pos++] - 'A'];
    if (pos < token.size() && token[pos] == '#') {
        ++pc;
        ++pos;
    } else if (pos < token.size() && token[pos] == 'b') {
        --pc;
        ++pos;
    }
    return pc;
}

bool readLength(std::string_view token, std::size_t& pos, std::uint32_t& length)
{
    static constexpr std::string_view letters = "whqes";
    if (pos >= token.size() || letters.find(token[pos]) == std::string_view::npos) {
        return false;
    }
    length = 4 * kQuarter >> letters.find(token[pos++]);
    if (pos < token.size() && token[pos] == '.') {
        length = length * 3 / 2;
        ++pos;
    } else if (pos < token.size() && token[pos] == 't') {
        length = length * 2 / 3;
        ++pos;
    }
    return true;
}

int loudness(std::string_view token)
{
    static const std::map<std::string_view, int> levels = {
        {"pp", 40},
        {"p", 54},
        {"mp", 68},
        {"mf", 82},
        {"f", 96},
        {"ff", 110},
    };
    const auto it = levels.find(token);
    return it == levels.end() ? -1 : it->second;
}

struct ParsedVoice {
    Line line;
    std::uint32_t pickup = 0;
};

ParsedVoice parseVoice(const Voice& voice, Meter meter, const std::string& tuneName)
{
    ParsedVoice parsed;
    Line& line = parsed.line;
    const std::uint32_t bar = barTicks(meter);
    std::uint32_t tick = 0;
    std::uint32_t barStart = 0;
    int bars = 0;
    int octave = 4;
    std::uint32_t length = kQuarter;
    int velocity = loudness("mf");
    int transpose = 0;
    std::vector<std::size_t> tied;  // notes of the token before, when it ended in '~'

    for (const std::string& token : tokensOf(voice.notes)) {
        const std::string where = tuneName + ", " + voice.name + ", bar " + std::to_string(bars + 1);
        if (token == "|") {
            const std::uint32_t held = tick - barStart;
            if (bars == 0 ? (held == 0 || held > bar) : held != bar) {
                fail(where, "bar holds " + std::to_string(held) + " ticks, not " + std::to_string(bar));
            }
            if (bars == 0 && held < bar) {
                parsed.pickup = held;
            }
            ++bars;
            barStart = tick;
            continue;
        }
        if (const int level = loudness(token); level >= 0) {
            velocity = level;
            continue;
        }
        if (token[0] == '@') {
            line.programs.push_back({tick, instrumentNamed(std::string_view(token).substr(1), where)});
            continue;
        }
        if (token[0] == '^') {
            transpose = std::stoi(token.substr(1));
            continue;
        }

        std::size_t pos = 0;
        std::vector<int> pitches;
        const bool rest = token[0] == 'r';
        if (rest) {
            pos = 1;
        } else {
            do {
                const int pc = readPitchClass(token, pos, where);
                if (pos < token.size() && std::isdigit(static_cast<unsigned char>(token[pos]))) {
                    octave = token[pos++] - '0';
                }
                pitches.push_back(12 * (octave + 1) + pc + transpose);
            } while (pos < token.size() && token[pos] == '+' && ++pos);
        }
        readLength(token, pos, length);
        const bool tie = pos < token.size() && token[pos] == '~';
        pos += tie ? 1 : 0;
        if (pos != token.size() || (rest && tie)) {
            fail(where, "cannot read '" + token + "'");
        }
        for (int pitch : pitches) {
            if (pitch < 0 || pitch > 127) {
                fail(where, "'" + token + "' is outside the MIDI range");
            }
        }

        if (!tied.empty()) {
            if (tied.size() != pitches.size()) {
                fail(where, "a tie must join the same pitches");
            }
            for (std::size_t i = 0; i < tied.size(); ++i) {
                if (line.notes[tied[i]].pitch != pitches[i]) {
                    fail(where, "a tie must join the same pitches");
                }
                line.notes[tied[i]].length += length;
            }
            if (!tie) {
                tied.clear();
            }
        } else if (!rest) {
            for (int pitch : pitches) {
                if (tie) {
                    tied.push_back(line.notes.size());
                }
                line.notes.push_back({tick, length, pitch, velocity});
            }
        }
        tick += length;
    }
    if (tick != barStart || !tied.empty()) {
        fail(tuneName + ", " + voice.name, "the last bar must be closed with '|' and no tie left open");
    }
    // Weight on the first beat of each bar, a little on the other beats.
    const std::uint32_t offset = parsed.pickup == 0 ? 0 : bar - parsed.pickup;
    for (Note& note : line.notes) {
        const std::uint32_t inBar = (note.start + offset) % bar;
        note.velocity += inBar == 0 ? 8 : (inBar % beatTicks(meter) == 0 ? 3 : 0);
    }
    line.end = tick;
    return parsed;
}

struct Chord {
    std::uint32_t start;
    std::uint32_t length;
    std::vector<int> pitchClasses;  // root first
    int bass;                       // pitch class
};

Chord chordNamed(std::string_view symbol, const std::string& where)
{
    static const std::map<std::string_view, std::vector<int>> qualities = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"6", {0, 4, 7, 9}},
        {"5", {0, 7}},
    };
    std::size_t pos = 0;
    const int root = readPitchClass(symbol, pos, where);
    const std::size_t slash = symbol.find('/');
    const auto quality =
        qualities.find(symbol.substr(pos, slash == std::string_view::npos ? symbol.npos : slash - pos));
    if (quality == qualities.end()) {
        fail(where, "unknown chord '" + std::string(symbol) + "'");
    }
    Chord chord{0, 0, {}, root};
    for (int interval : quality->second) {
        chord.pitchClasses.push_back((root + interval + 12) % 12);
    }
    if (slash != std::string_view::npos) {
        std::size_t bassPos = slash + 1;
        chord.bass = (readPitchClass(symbol, bassPos, where) + 12) % 12;
        if (bassPos != symbol.size()) {
            fail(where, "cannot read '" + std::string(symbol) + "'");
        }
    }
    chord.bass = (chord.bass + 12) % 12;
    return chord;
}

std::vector<Chord> parseChart(const std::string& text, Meter meter, std::uint32_t start, const std::string& where,
                              std::vector<ProgramChange>& programs, std::uint32_t& end)
{
    const std::uint32_t bar = barTicks(meter);
    std::vector<Chord> chords;
    std::vector<std::string> current;
    std::vector<std::string> previous;
    std::uint32_t tick = start;
    int bars = 0;
    for (const std::string& token : tokensOf(text)) {
        const std::string at = where + ", chord bar " + std::to_string(bars + 1);
        if (token[0] == '@') {
            programs.push_back({tick, instrumentNamed(std::string_view(token).substr(1), at)});
        } else if (token == "%") {
            current.insert(current.end(), previous.begin(), previous.end());
        } else if (token != "|") {
            current.push_back(token);
        } else {
            // Chords with ":beats" take their share; the others split what is left evenly.
            std::uint32_t given = 0;
            std::size_t open = 0;
            for (const std::string& item : current) {
                const std::size_t colon = item.find(':');
                if (colon == std::string::npos) {
                    ++open;
                } else {
                    given += static_cast<std::uint32_t>(std::stoi(item.substr(colon + 1))) * beatTicks(meter);
                }
            }
            if (current.empty() || given > bar || (open == 0 ? given != bar : (bar - given) % open != 0)) {
                fail(at, "the chords do not fill the bar");
            }
            const std::uint32_t share = open == 0 ? 0 : (bar - given) / static_cast<std::uint32_t>(open);
            for (const std::string& item : current) {
                const std::size_t colon = item.find(':');
                const std::string symbol = item.substr(0, colon);
                const std::uint32_t length =
                    colon == std::string::npos
                        ? share
                        : static_cast<std::uint32_t>(std::stoi(item.substr(colon + 1))) * beatTicks(meter);
                if (symbol != "-") {
                    Chord chord = chordNamed(symbol, at);
                    chord.start = tick;
                    chord.length = length;
                    chords.push_back(chord);
                }
                tick += length;
            }
            previous = current;
            current.clear();
            ++bars;
        }
    }
    if (!current.empty()) {
        fail(where, "the last chord bar must be closed with '|'");
    }
    end = tick;
    return chords;
}

// Pitches of a chord spread over one octave from `low`: consecutive chords then share most notes
// or move by a step, which is what makes a plain accompaniment sound smooth.
std::vector<int> voicing(const Chord& chord, int low)
{
    std::vector<int> pitches;
    for (int pc : chord.pitchClasses) {
        pitches.push_back(low + (pc - low % 12 + 12) % 12);
    }
    std::sort(pitches.begin(), pitches.end());
    return pitches;
}

void accompany(const std::vector<Chord>& chords, Pattern pattern, Meter meter, std::uint32_t barOrigin, Line& chordLine,
               Line* bassLine)
{
    const std::uint32_t bar = barTicks(meter);
    const std::uint32_t beat = beatTicks(meter);
    const std::uint32_t eighth = kQuarter / 2;
    auto chordNote = [&](std::uint32_t at, std::uint32_t length, int pitch, int velocity) {
        chordLine.notes.push_back({at, length, pitch, velocity});
    };
    auto bassNote = [&](std::uint32_t at, std::uint32_t length, int pitch) {
        if (bassLine) {
            bassLine->notes.push_back({at, length, pitch, 72});
        }
    };
    auto downbeat = [&](std::uint32_t at) { return (at - barOrigin) % bar == 0; };

    for (std::size_t i = 0; i < chords.size(); ++i) {
        const Chord& chord = chords[i];
        const std::vector<int> tones = voicing(chord, 55);
        const int root = 36 + chord.bass;  // C2 to B2
        const std::uint32_t start = chord.start;
        const std::uint32_t end = chord.start + chord.length;
        // The closing chord is always held, whatever the pattern, so a piece ends on a full sound.
        const bool last = i + 1 == chords.size();

        if (last || pattern == Pattern::Sustain) {
            const std::uint32_t length = chord.length - (last ? 0 : 20);
            for (int pitch : tones) {
                chordNote(start, length, pitch, last ? 58 : 50);
            }
            bassNote(start, length, root);
            continue;
        }
        switch (pattern) {
        case Pattern::Pulse:
        case Pattern::Strum: {
            const bool strum = pattern == Pattern::Strum;
            for (std::uint32_t at = start; at < end; at += beat) {
                const int velocity = downbeat(at) ? 56 : 46;
                for (std::size_t k = 0; k < tones.size(); ++k) {
                    const std::uint32_t delay = strum ? 14 * static_cast<std::uint32_t>(k) : 0;
                    const std::uint32_t length = strum ? beat - delay : beat * 3 / 4;
                    chordNote(at + delay, length, tones[k], velocity);
                }
            }
            // Root on the first beat, the fifth below it half way through a bar of four.
            for (std::uint32_t at = start; at < end; at += beat) {
                const std::uint32_t inBar = (at - barOrigin) % bar;
                if (at == start || inBar == 0) {
                    bassNote(at, std::min(end - at, meter.beats == 4 ? 2 * beat : bar) - 20, root);
                } else if (meter.beats == 4 && inBar == 2 * beat) {
                    bassNote(at, std::min(end - at, 2 * beat) - 20, root + 7 > 47 ? root - 5 : root + 7);
                }
            }
            break;
        }
        case Pattern::Waltz:
            for (std::uint32_t at = start; at < end; at += beat) {
                if (at == start || downbeat(at)) {
                    bassNote(at, std::min(end - at, 2 * beat), root);
                } else {
                    for (int pitch : tones) {
                        chordNote(at, beat * 2 / 3, pitch, 48);
                    }
                }
            }
            break;
        case Pattern::Alberti: {
            static constexpr int order[] = {0, 2, 1, 2};
            for (std::uint32_t at = start, step = 0; at < end; at += eighth, ++step) {
                const int pitch = tones[std::min<std::size_t>(order[step % 4], tones.size() - 1)];
                chordNote(at, eighth - 10, pitch, step % 4 == 0 ? 54 : 46);
            }
            bassNote(start, chord.length - 20, root);
            break;
        }
        case Pattern::Arpeggio: {
            // Climb `top` notes and come back down, one turn per bar.
            const std::uint32_t steps = bar / eighth;
            const std::size_t top = steps == 4 ? 3 : (steps == 8 ? 5 : 4);
            std::vector<int> ladder;
            for (std::size_t k = 0; ladder.size() < top; ++k) {
                ladder.push_back(tones[k % tones.size()] + 12 * static_cast<int>(k / tones.size()));
            }
            const std::size_t turn = 2 * top - 2;
            for (std::uint32_t at = start; at < end; at += eighth) {
                const std::size_t k = ((at - barOrigin) / eighth) % turn;
                const int pitch = ladder[k < top ? k : turn - k];
                chordNote(at, 2 * eighth, pitch, downbeat(at) ? 56 : 48);
            }
            bassNote(start, chord.length - 20, root);
            break;
        }
        case Pattern::Sustain:
            break;
        }
    }
}

// A note struck again before it ended would be cut by its own earlier note-off; end it instead
// where the new one begins, and drop what that leaves too short to sound.
void separateRepeats(Line& line)
{
    std::stable_sort(
        line.notes.begin(), line.notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    std::map<int, std::size_t> lastOf;
    for (std::size_t i = 0; i < line.notes.size(); ++i) {
        const auto it = lastOf.find(line.notes[i].pitch);
        if (it != lastOf.end()) {
            Note& before = line.notes[it->second];
            if (before.start + before.length > line.notes[i].start) {
                before.length = line.notes[i].start - before.start;
            }
        }
        lastOf[line.notes[i].pitch] = i;
    }
    std::erase_if(line.notes, [](const Note& n) { return n.length < 10; });
}

// ---- Writing the file ----

struct Event {
    std::uint32_t tick;
    int rank;  // order at one tick: set-up, note-offs, changes, note-ons
    std::vector<std::uint8_t> bytes;
};

class Track {
public:
    void add(std::uint32_t tick, int rank, std::vector<std::uint8_t> bytes)
    {
        events_.push_back({tick, rank, std::move(bytes)});
    }

    void meta(std::uint32_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data)
    {
        std::vector<std::uint8_t> bytes = {0xFF, type};
        putLength(bytes, static_cast<std::uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        add(tick, 0, bytes);
    }

    void name(const std::string& text) { meta(0, 0x03, std::vector<std::uint8_t>(text.begin(), text.end())); }

    std::vector<std::uint8_t> chunk(std::uint32_t endTick)
    {
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
        });
        std::vector<std::uint8_t> body;
        std::uint32_t now = 0;
        for (const Event& e : events_) {
            putLength(body, e.tick - now);
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            now = e.tick;
        }
        putLength(body, endTick - now);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});

        std::vector<std::uint8_t> out = {'M', 'T', 'r', 'k'};
        put32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    static void putLength(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        std::uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = value & 0x7F;
            value >>= 7;
        } while (value);
        while (n > 1) {
            out.push_back(groups[--n] | 0x80);
        }
        out.push_back(groups[0]);
    }

    static void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }

private:
    std::vector<Event> events_;
};

// Shortens melody notes a little, as a player breathes or lifts the bow between notes.
std::uint32_t sounding(std::uint32_t length)
{
    return length - std::clamp<std::uint32_t>(length / 8, 12, 60);
}

struct Channel {
    std::string name;
    Instrument instrument;
    Line line;
    int volume;
    int pan;
    bool pedal;
    bool articulate;
};

}  // namespace

MidiFile makeMidi(const Tune& tune)
{
    const Meter meter = tune.meter;
    const std::uint32_t bar = barTicks(meter);
    const std::uint32_t beat = beatTicks(meter);

    std::vector<Channel> channels;
    std::uint32_t pickup = 0;
    std::uint32_t musicEnd = 0;
    for (std::size_t i = 0; i < tune.voices.size(); ++i) {
        const Voice& voice = tune.voices[i];
        ParsedVoice parsed = parseVoice(voice, meter, tune.file);
        if (i > 0 && parsed.pickup != pickup) {
            fail(tune.file + ", " + voice.name, "its pickup differs from the first voice's");
        }
        pickup = parsed.pickup;
        musicEnd = std::max(musicEnd, parsed.line.end);
        channels.push_back(
            {voice.name, voice.instrument, std::move(parsed.line), voice.volume, voice.pan, voice.pedal, true});
    }
    if (tune.accompaniment) {
        const Accompaniment& a = *tune.accompaniment;
        Channel chords{"Chords", a.chordInstrument, {}, a.volume, 44, false, false};
        Channel bass{"Bass", a.bassInstrument.value_or(a.chordInstrument), {}, a.bassVolume, 84, false, false};
        std::uint32_t chartEnd = 0;
        const std::vector<Chord> chart = parseChart(a.chords, meter, pickup, tune.file, chords.line.programs, chartEnd);
        if (chartEnd > musicEnd) {
            fail(tune.file, "the chord chart runs past the tune");
        }
        accompany(chart, a.pattern, meter, pickup, chords.line, a.bassInstrument ? &bass.line : nullptr);
        channels.push_back(std::move(chords));
        if (a.bassInstrument) {
            channels.push_back(std::move(bass));
        }
    }

    std::uint32_t lastSound = 0;
    for (Channel& channel : channels) {
        if (channel.articulate) {
            for (Note& note : channel.line.notes) {
                note.length = sounding(note.length);
            }
        }
        separateRepeats(channel.line);
        for (const Note& note : channel.line.notes) {
            lastSound = std::max(lastSound, note.start + note.length);
        }
    }
    // A breath of silence after the last note, so no player clips its release.
    const std::uint32_t endTick = std::max(lastSound, musicEnd) + kQuarter;

    Track conductor;
    conductor.name(tune.title);
    const int clocksPerClick = meter.unit == 8 ? 36 : 24;
    int unitPower = 0;
    for (int u = meter.unit; u > 1; u >>= 1) {
        ++unitPower;
    }
    conductor.meta(0,
                   0x58,
                   {static_cast<std::uint8_t>(meter.beats),
                    static_cast<std::uint8_t>(unitPower),
                    static_cast<std::uint8_t>(clocksPerClick),
                    8});
    auto tempoAt = [&](std::uint32_t tick, std::uint32_t percent) {
        const auto micros =
            static_cast<std::uint32_t>(60'000'000ull * 100 / (static_cast<std::uint64_t>(tune.tempo) * percent));
        conductor.meta(tick,
                       0x51,
                       {static_cast<std::uint8_t>(micros >> 16),
                        static_cast<std::uint8_t>(micros >> 8),
                        static_cast<std::uint8_t>(micros)});
    };
    tempoAt(0, 100);
    const std::uint32_t ritardando = std::min(musicEnd, static_cast<std::uint32_t>(tune.ritardandoBars) * bar);
    const std::uint32_t steps = ritardando / beat;
    for (std::uint32_t k = 0; k < steps; ++k) {
        tempoAt(musicEnd - ritardando + k * beat, 100 - 30 * (k + 1) / steps);
    }

    std::vector<std::vector<std::uint8_t>> chunks;
    chunks.push_back(conductor.chunk(endTick));
    MidiFile file;
    auto noteUsed = [&](const Instrument& instrument) {
        if (std::find(file.instruments.begin(), file.instruments.end(), instrument.name) == file.instruments.end()) {
            file.instruments.push_back(instrument.name);
        }
    };
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const Channel& c = channels[i];
        // Channel 10 is the percussion kit in General MIDI; no tune here needs drums.
        const auto ch = static_cast<std::uint8_t>(i < 9 ? i : i + 1);
        Track track;
        track.name(c.name);
        track.add(0, 0, {static_cast<std::uint8_t>(0xC0 | ch), c.instrument.program});
        track.add(0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 7, static_cast<std::uint8_t>(c.volume)});
        track.add(0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 10, static_cast<std::uint8_t>(c.pan)});
        track.add(0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 91, 40});  // a little room reverb
        noteUsed(c.instrument);
        for (const ProgramChange& change : c.line.programs) {
            track.add(change.tick, 2, {static_cast<std::uint8_t>(0xC0 | ch), change.instrument.program});
            noteUsed(change.instrument);
        }
        if (c.pedal) {
            // Pedal down just after each bar line, up just before the next.
            for (std::uint32_t at = pickup; at < musicEnd; at += bar) {
                track.add(at + 10, 2, {static_cast<std::uint8_t>(0xB0 | ch), 64, 127});
                track.add(std::min(at + bar, musicEnd) - 10, 2, {static_cast<std::uint8_t>(0xB0 | ch), 64, 0});
            }
        }
        for (const Note& note : c.line.notes) {
            const auto velocity = static_cast<std::uint8_t>(std::clamp(note.velocity, 1, 127));
            const auto pitch = static_cast<std::uint8_t>(note.pitch);
            track.add(note.start, 3, {static_cast<std::uint8_t>(0x90 | ch), pitch, velocity});
            track.add(note.start + note.length, 1, {static_cast<std::uint8_t>(0x80 | ch), pitch, 64});
        }
        chunks.push_back(track.chunk(endTick));
    }

    file.bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    file.bytes.push_back(static_cast<std::uint8_t>(chunks.size() >> 8));
    file.bytes.push_back(static_cast<std::uint8_t>(chunks.size()));
    file.bytes.push_back(static_cast<std::uint8_t>(kQuarter >> 8));
    file.bytes.push_back(static_cast<std::uint8_t>(kQuarter));
    for (const auto& chunk : chunks) {
        file.bytes.insert(file.bytes.end(), chunk.begin(), chunk.end());
    }
    file.seconds = midiSeconds(file.bytes);
    return file;
}

double midiSeconds(std::span<const std::uint8_t> smf)
{
    std::size_t pos = 0;
    auto need = [&](std::size_t n) {
        if (pos + n > smf.size()) {
            throw std::runtime_error("MIDI file ends early");
        }
    };
    auto u8 = [&] {
        need(1);
        return smf[pos++];
    };
    auto u16 = [&] { return static_cast<std::uint32_t>(u8() << 8 | u8()); };
    auto u32 = [&] { return u16() << 16 | u16(); };
    auto tag = [&](const char* expected) {
        need(4);
        if (std::memcmp(smf.data() + pos, expected, 4) != 0) {
            throw std::runtime_error(std::string("expected a ") + expected + " chunk");
        }
        pos += 4;
    };
    auto varLength = [&] {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = u8();
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                return value;
            }
        }
        throw std::runtime_error("variable-length number longer than four bytes");
    };

    tag("MThd");
    if (u32() != 6) {
        throw std::runtime_error("header chunk of the wrong size");
    }
    const std::uint32_t format = u16();
    const std::uint32_t tracks = u16();
    const std::uint32_t division = u16();
    if (format > 1 || tracks == 0 || division == 0 || division & 0x8000) {
        throw std::runtime_error("not a format 0 or 1 file with ticks per quarter note");
    }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;  // tick, microseconds per quarter
    std::uint32_t end = 0;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        tag("MTrk");
        const std::uint32_t size = u32();
        need(size);
        const std::size_t chunkEnd = pos + size;
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        bool ended = false;
        while (!ended) {
            if (pos >= chunkEnd) {
                throw std::runtime_error("track without end-of-track");
            }
            tick += varLength();
            if (smf[pos] & 0x80) {
                status = u8();
            } else if (status == 0) {
                throw std::runtime_error("running status without a status");
            }
            if (status == 0xFF) {
                const std::uint8_t type = u8();
                const std::uint32_t length = varLength();
                need(length);
                if (type == 0x51 && length == 3) {
                    tempos.emplace_back(tick,
                                        static_cast<std::uint32_t>(smf[pos] << 16 | smf[pos + 1] << 8 | smf[pos + 2]));
                }
                pos += length;
                ended = type == 0x2F;
            } else if (status == 0xF0 || status == 0xF7) {
                const std::uint32_t length = varLength();
                need(length);
                pos += length;
            } else {
                pos += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            }
        }
        if (pos != chunkEnd) {
            throw std::runtime_error("events after end-of-track");
        }
        end = std::max(end, tick);
    }

    std::stable_sort(tempos.begin(), tempos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double seconds = 0;
    std::uint32_t at = 0;
    std::uint32_t micros = 500'000;  // 120 quarter notes a minute until a tempo is set
    for (const auto& [tick, value] : tempos) {
        const std::uint32_t until = std::min(tick, end);
        seconds += static_cast<double>(until - std::min(at, until)) * micros / division / 1e6;
        at = std::max(at, until);
        micros = value;
    }
    seconds += static_cast<double>(end - std::min(at, end)) * micros / division / 1e6;
    return seconds;
}

}  // namespace packmaker
