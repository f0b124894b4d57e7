#include "tunes.h"

#include <string>

namespace packmaker {
namespace {

std::string times(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// 茉莉花, the Jiangsu folk song: flute over a harp, then the violin takes the tune.
Tune jasmineFlower()
{
    const std::string verse = "A4q A4e C5e | D5e F5e F5e D5e | C5q C5e D5e | C5h | "  // 好一朵美丽的茉莉花
                              "A4q A4e C5e | D5e F5e F5e D5e | C5q C5e D5e | C5h | "  // 好一朵美丽的茉莉花
                              "C5q C5q | C5q A4e C5e | D5q D5q | C5h | "              // 芬芳美丽满枝桠
                              "A4q G4e A4e | C5q A4e G4e | F4q F4e G4e | F4h | "      // 又香又白人人夸
                              "A4q G4e F4e | A4e G4e G4q | A4e C5e D5e F5e | C5h | "  // 让我来将你摘下
                              "G4q A4e C5e | G4e A4e F4e D4e | C4h | "                // 送给别人家
                              "D4e. F4s G4e A4e | F4e G4e F4e D4e | C4h | ";          // 茉莉花呀茉莉花
    const std::string chords = "F | Bb | F | F | F | Bb | F | C | F | F | Bb | F | Dm | F | F | F | "
                               "F | F C | Dm | F | C | Gm Dm | C | Dm | Bb | F | ";
    return {
        .file = "MUSIC1.MID",
        .title = "Jasmine Flower (Mo Li Hua)",
        .tempo = 72,
        .meter = {2, 4},
        .voices = {{"Melody", gm::Flute, "mp " + verse + "@Violin mf " + verse, 104}},
        .accompaniment = Accompaniment{times(chords, 2), Pattern::Arpeggio, gm::Harp, gm::Cello, 78, 70},
    };
}

// Scarborough Fair, the English ballad, in D dorian: flute, violin, flute, over a guitar.
Tune scarboroughFair()
{
    const std::string verse =
        "D4h D4q | A4h A4q | E4q. F4e E4q | D4h. | "             // Are you going to Scarborough Fair?
        "rq A4q C5q | D5h C5q | A4q B4q G4q | A4h. | "           // Parsley, sage, rosemary and thyme
        "rh D5q | D5h D5q | C5h A4q | A4q G4q F4q | E4q C4h | "  // Remember me to one who lives there
        "D4h A4q | G4h F4q | E4q D4q C4q | D4h. | ";             // She once was a true love of mine
    const std::string chords =
        "Dm | Dm | C | Dm | F | Dm:2 C:1 | Am:2 G:1 | Am | Dm | G | Am | Dm | C | Dm | C | Am | Dm | ";
    return {
        .file = "MUSIC2.MID",
        .title = "Scarborough Fair",
        .tempo = 104,
        .meter = {3, 4},
        .voices = {{"Melody", gm::Flute, "mp " + verse + "@Violin mf " + verse + "@Flute mp " + verse, 100}},
        .accompaniment = Accompaniment{times(chords, 3), Pattern::Arpeggio, gm::NylonGuitar, gm::NylonGuitar, 88, 76},
    };
}

// Minuet in G, from the notebook for Anna Magdalena Bach (Christian Petzold): harpsichord, loud
// the first time and echoed softly the second.
Tune minuetInG()
{
    const std::string right = "D5q G4e A4e B4e C5e | D5q G4q G4q | E5q C5e D5e E5e F#5e | G5q G4q G4q | "
                              "C5q D5e C5e B4e A4e | B4q C5e B4e A4e G4e | F#4q G4e A4e B4e G4e | B4h A4q | "
                              "D5q G4e A4e B4e C5e | D5q G4q G4q | E5q C5e D5e E5e F#5e | G5q G4q G4q | "
                              "C5q D5e C5e B4e A4e | B4q C5e B4e A4e G4e | A4q B4e A4e G4e F#4e | G4h. | ";
    const std::string left = "G3h A3q | B3h. | C4h. | B3h. | A3h. | G3h. | D4q B3q G3q | D4q D3q C4q | "
                             "B3h. | G3h. | C4h. | B3q C4e B3e A3e G3e | A3h F#3q | G3h B3q | C4q D4q D3q | G3h G2q | ";
    return {
        .file = "MUSIC3.MID",
        .title = "Minuet in G",
        .tempo = 120,
        .meter = {3, 4},
        .voices = {{"Right hand", gm::Harpsichord, "f " + right + "p " + right, 110, 72},
                   {"Left hand", gm::Harpsichord, "mf " + left + "pp " + left, 100, 56}},
        .accompaniment = std::nullopt,
        .ritardandoBars = 1,
    };
}

// Brahms' Lullaby (Wiegenlied): celesta, then clarinet, rocked by a harp.
Tune brahmsLullaby()
{
    const std::string body = "G4q. E4e E4q | G4h E4e G4e | C5q B4q. A4e | A4q G4q D4e E4e | "
                             "F4q D4q D4e E4e | F4h D4e F4e | B4e A4e G4q B4q | C5h C4e C4e | "
                             "C5h A4e F4e | G4h E4e C4e | F4q G4q A4q | G4h C4e C4e | "
                             "C5h A4e F4e | G4h E4e C4e | F4q E4q D4q | ";
    const std::string chords =
        "C | C | F:1 G7:2 | Dm:1 G7:2 | G7 | G7 | G7 | C | F | C | Dm:1 G7:1 F:1 | C | F | C | G7:1 C:1 G7:1 | C | ";
    return {
        .file = "MUSIC4.MID",
        .title = "Brahms' Lullaby",
        .tempo = 80,
        .meter = {3, 4},
        .voices = {{"Melody",
                    gm::Celesta,
                    "^12 mp E4e E4e | " + body + "C4h E4e E4e | @Clarinet ^0 p " + body + "C4h. | ",
                    100}},
        .accompaniment = Accompaniment{times(chords, 2), Pattern::Arpeggio, gm::Harp, gm::Cello, 74, 62},
    };
}

// Largo from the New World Symphony (Dvorak), the English horn tune, over slow strings.
Tune largo()
{
    const std::string opening = "E4q. G4e G4h | E4q. D4e C4h | D4q. E4e G4q. E4e | D4w | ";
    const std::string answer = "E4q. G4e G4h | E4q. D4e C4h | D4q. E4e D4q. C4e | C4w | ";
    const std::string middle = "A4q. C5e C5h | B4q. G4e A4h | A4q. C5e D5q. C5e | G4w | ";
    return {
        .file = "MUSIC5.MID",
        .title = "Largo (Going Home)",
        .tempo = 58,
        .meter = {4, 4},
        .voices = {{"English horn", gm::EnglishHorn, "mp " + opening + answer + "mf " + middle + "mp " + answer, 108}},
        .accompaniment = Accompaniment{"C | C Am | G C | G | C | C Am | Dm G7 | C | "
                                       "F | G Am | F Dm | G | C | C Am | Dm G7 | C | ",
                                       Pattern::Sustain,
                                       gm::SlowStrings,
                                       gm::Contrabass,
                                       76,
                                       70},
        .ritardandoBars = 1,
    };
}

// A canon over the ground of Pachelbel's: cello ground, string chords, two violins that enter in
// turn, the first with Pachelbel's own opening line, then ours.
Tune canonInD()
{
    const std::string ground = "D3h A2h | B2h F#2h | G2h D2h | G2h A2h | ";
    const std::string first = "rw | rw | rw | rw | "
                              "F#5h E5h | D5h C#5h | B4h A4h | B4h C#5h | "
                              "D5q F#5q A5q G5q | F#5q D5q F#5q E5q | D5q B4q D5q A5q | G5q B5q A5q G5q | "
                              "D5e F#5e A5e F#5e E5e A5e C#6e A5e | D5e F#5e B5e F#5e C#5e F#5e A5e F#5e | "
                              "B4e D5e G5e D5e A4e D5e F#5e D5e | B4e D5e G5e B5e A5e G5e F#5e E5e | "
                              "F#5h E5h | D5h C#5h | B4h A4h | B4h C#5h | D5w | ";
    const std::string second = times("rw | ", 16) + "D5h C#5h | B4h A4h | G4h F#4h | G4h A4h | A4w | ";
    return {
        .file = "MUSIC6.MID",
        .title = "Canon on a Ground",
        .tempo = 66,
        .meter = {4, 4},
        .voices = {{"Violin I", gm::Violin, "mf " + first, 104, 40},
                   {"Violin II", gm::Violin, "mp " + second, 96, 88},
                   {"Cello", gm::Cello, "mf " + times(ground, 5) + "D2w | ", 100, 64}},
        .accompaniment =
            Accompaniment{
                times("D A | Bm F#m | G D | G A | ", 5) + "D | ", Pattern::Sustain, gm::Strings, std::nullopt, 70},
    };
}

// Sakura, the Japanese folk song: koto, then shakuhachi, over a koto.
Tune sakura()
{
    const std::string verse = "A4q A4q B4h | A4q A4q B4h | A4q B4q C5q B4q | A4q B4e A4e F4h | "
                              "E4q C4q E4q F4q | E4q E4e C4e B3h | A4q B4q C5q B4q | A4q B4e A4e F4h | "
                              "E4q C4q E4q F4q | E4q E4e C4e B3h | A4q A4q B4h | A4q A4q B4h | "
                              "E4q F4q B4e A4e F4q | E4w | ";
    const std::string chords = "A5 | A5 | A5 | F | A5 | E5 | A5 | F | A5 | E5 | A5 | A5 | A5 | E5 | ";
    return {
        .file = "MUSIC7.MID",
        .title = "Sakura",
        .tempo = 72,
        .meter = {4, 4},
        .voices = {{"Melody", gm::Koto, "mf " + verse + "@Shakuhachi mp " + verse, 110}},
        .accompaniment = Accompaniment{times(chords, 2), Pattern::Arpeggio, gm::Koto, gm::Koto, 70, 64},
    };
}

// Fur Elise (Beethoven), the rondo theme and its first episode, for piano.
Tune furElise()
{
    const std::string theme =
        "E5s D#5s E5s B4s D5s C5s | A4e rs C4s E4s A4s | B4e rs E4s G#4s B4s | C5e rs E4s E5s D#5s | "
        "E5s D#5s E5s B4s D5s C5s | A4e rs C4s E4s A4s | B4e rs E4s C5s B4s | ";
    const std::string themeLeft = "rq. | A2s E3s A3s re. | E2s E3s G#3s re. | A2s E3s A3s re. | "
                                  "rq. | A2s E3s A3s re. | E2s E3s G#3s re. | ";
    const std::string episode = "E5e. G4s F5s E5s | D5e. F4s E5s D5s | C5e. E4s D5s C5s | B4e rs E4s E5s rs | "
                                "rs E5s E6s rs D#5s E5s | rs D#5s E5s D#5s E5s D#5s | ";
    const std::string episodeLeft =
        "C3s G3s C4s re. | G2s G3s B3s re. | A2s E3s A3s re. | E2s E3s E4s re. | rq. | rq. | ";
    const std::string again = "A4q E5s D#5s | ";  // back to the start of the theme
    const std::string onward = "A4e rs B4s C5s D5s | ";
    const std::string close = "A4q. | ";
    const std::string leftTurn = "A2s E3s A3s re. | ";
    return {
        .file = "MUSIC8.MID",
        .title = "Fur Elise",
        .tempo = 66,
        .meter = {3, 8},
        .voices = {{"Right hand",
                    gm::Piano,
                    "p E5s D#5s | " + theme + again + theme + onward + "mp " + episode + "p " + theme + onward + "mp " +
                        episode + "p " + theme + close,
                    110,
                    70},
                   {"Left hand",
                    gm::Piano,
                    "p re | " + themeLeft + leftTurn + themeLeft + leftTurn + episodeLeft + themeLeft + leftTurn +
                        episodeLeft + themeLeft + "A2s E3s A3q | ",
                    100,
                    58,
                    true}},
        .accompaniment = std::nullopt,
        .ritardandoBars = 2,
    };
}

// 送别 (Farewell), Li Shutong's parting song on the tune of J. P. Ordway's "Dreaming of Home and
// Mother": piano, then the second half again on the cello.
Tune farewell()
{
    const std::string firstHalf =
        "G4q E4e G4e C5h | A4q C5q G4h | G4q C4e D4e E4q D4e C4e | D4h. rq | "  // 长亭外 古道边 芳草碧连天
        "G4q E4e G4e C5q. B4e | A4q C5q G4h | G4q D4e E4e F4q. B3e | C4h. rq | ";  // 晚风拂柳笛声残 夕阳山外山
    const std::string secondHalf =
        "A4q C5q C5h | B4q A4e B4e C5h | A4e B4e C5e A4e A4e G4e E4e C4e | D4h. rq | "  // 天之涯 地之角 知交半零落
        "G4q E4e G4e C5q. B4e | A4q C5q G4h | G4q D4e E4e F4q. B3e | C4h. rq | ";  // 一瓢浊酒尽余欢 今宵别梦寒
    const std::string firstChords = "C | F C | C | G | C | F C | G7 | C | ";
    const std::string secondChords = "F | G C | F Am | G | C | F C | G7 | C | ";
    return {
        .file = "MUSIC9.MID",
        .title = "Farewell (Song Bie)",
        .tempo = 72,
        .meter = {4, 4},
        .voices = {{"Melody", gm::Piano, "mf " + firstHalf + secondHalf + "@Cello ^-12 mf " + secondHalf, 110, 60}},
        .accompaniment =
            Accompaniment{firstChords + secondChords + secondChords, Pattern::Arpeggio, gm::Piano, gm::Piano, 72, 66},
    };
}

// Ode to Joy (Beethoven): clarinet over pizzicato, then horn over the string section.
Tune odeToJoy()
{
    const std::string phrase = "F#4q F#4 G4 A4 | A4 G4 F#4 E4 | D4 D4 E4 F#4 | ";
    const std::string theme = phrase + "F#4q. E4e E4h | " + phrase +
                              "E4q. D4e D4h | "
                              "E4q E4 F#4 D4 | E4q F#4e G4e F#4q D4q | E4q F#4e G4e F#4q E4q | D4q E4q A3h | " +
                              phrase + "E4q. D4e D4h | ";
    const std::string chords = "D | A7 | D | D A | D | A7 | D | A D | A D | A D | A D | E7 A | D | A7 | D | A D | ";
    return {
        .file = "MUSIC10.mid",
        .title = "Ode to Joy",
        .tempo = 112,
        .meter = {4, 4},
        .voices = {{"Melody", gm::Clarinet, "mf " + theme + "@FrenchHorn f " + theme, 108}},
        .accompaniment =
            Accompaniment{chords + "@Strings " + chords, Pattern::Pulse, gm::Pizzicato, gm::Contrabass, 84, 84},
    };
}

// Twinkle, Twinkle, Little Star: music box, a variation of our own in running eighths on the
// celesta, and the tune again, over an Alberti bass.
Tune twinkleTwinkle()
{
    const std::string theme = "C5q C5 G5 G5 | A5 A5 G5h | F5q F5 E5 E5 | D5 D5 C5h | "
                              "G5q G5 F5 F5 | E5 E5 D5h | G5q G5 F5 F5 | E5 E5 D5h | "
                              "C5q C5 G5 G5 | A5 A5 G5h | F5q F5 E5 E5 | D5 D5 C5h | ";
    const std::string opening = "C5e G4e C5e E5e G5e E5e G5e C6e | A5e F5e A5e C6e G5q rq | "
                                "F5e A5e F5e C5e E5e G5e E5e C5e | D5e B4e D5e G5e C5q rq | ";
    const std::string middle = "G5e E5e G5e C6e F5e A5e F5e C5e | E5e G5e E5e C5e D5q rq | ";
    const std::string variation = opening + middle + middle + opening;
    const std::string chords = "C | F C | F C | G C | C F | C G | C F | C G | C | F C | F C | G C | ";
    return {
        .file = "MUSIC11.mid",
        .title = "Twinkle, Twinkle, Little Star",
        .tempo = 100,
        .meter = {4, 4},
        .voices = {{"Melody", gm::MusicBox, "mf " + theme + "@Celesta " + variation + "@MusicBox " + theme, 110}},
        .accompaniment = Accompaniment{times(chords, 3), Pattern::Alberti, gm::Piano, gm::Piano, 70, 64},
    };
}

// Frere Jacques as a round of four: clarinet, flute an octave up, bassoon an octave down, oboe,
// each entering two bars after the one before and singing it three times.
Tune frereJacques()
{
    const std::string tune = "F4q G4 A4 F4 | F4 G4 A4 F4 | A4 Bb4 C5h | A4q Bb4 C5h | "
                             "C5e D5e C5e Bb4e A4q F4q | C5e D5e C5e Bb4e A4q F4q | F4q C4 F4h | F4q C4 F4h | ";
    auto entering = [&](int after, const std::string& shift) { return times("rw | ", after) + shift + times(tune, 3); };
    return {
        .file = "MUSIC12.mid",
        .title = "Frere Jacques",
        .tempo = 108,
        .meter = {4, 4},
        .voices = {{"Clarinet", gm::Clarinet, "mf " + entering(0, "") + times("rw | ", 6), 100, 48},
                   {"Flute", gm::Flute, "mp " + entering(2, "^12 ") + times("rw | ", 4), 92, 84},
                   {"Bassoon", gm::Bassoon, "mf " + entering(4, "^-12 ") + times("rw | ", 2), 100, 60},
                   {"Oboe", gm::Oboe, "mp " + entering(6, ""), 92, 76}},
        .accompaniment =
            Accompaniment{times("F | ", 29) + "F | ", Pattern::Pulse, gm::Pizzicato, gm::Contrabass, 72, 80},
    };
}

// Greensleeves: recorder, then violin, over a lute-like guitar.
Tune greensleeves()
{
    const std::string verse =
        "C5h D5q | E5q. F5e E5q | D5h B4q | G4q. A4e B4q | C5h A4q | A4q. G#4e A4q | B4h G#4q | E4h A4q | "
        "C5h D5q | E5q. F5e E5q | D5h B4q | G4q. A4e B4q | C5q. B4e A4q | G#4q. F#4e G#4q | A4h. | ";
    const std::string chorus =
        "G5h. | G5q. F#5e E5q | D5h B4q | G4q. A4e B4q | C5h A4q | A4q. G#4e A4q | B4h G#4q | E4h. | "
        "G5h. | G5q. F#5e E5q | D5h B4q | G4q. A4e B4q | C5q. B4e A4q | G#4q. F#4e G#4q | ";
    const std::string chords = "Am | C | G | Em | Am | F | E | E | Am | C | G | Em | Am | E | Am | "
                               "C | C | G | Em | Am | F | E | E | C | C | G | Em | Am | E | Am | ";
    return {
        .file = "MUSIC13.MID",
        .title = "Greensleeves",
        .tempo = 112,
        .meter = {3, 4},
        .voices = {{"Melody",
                    gm::Recorder,
                    "mf A4q | " + verse + chorus + "A4h A4q | @Violin " + verse + chorus + "A4h. | ",
                    100}},
        .accompaniment = Accompaniment{times(chords, 2), Pattern::Arpeggio, gm::NylonGuitar, gm::NylonGuitar, 90, 76},
    };
}

// Auld Lang Syne: fiddle, then accordion, over a strummed guitar.
Tune auldLangSyne()
{
    const std::string verse =
        "F4q. F4e F4q A4q | G4q. F4e G4q A4q | F4q. F4e A4q C5q | D5h. D5q | "  // Should auld acquaintance be forgot
        "C5q. A4e A4q F4q | G4q. F4e G4q A4q | F4q. D4e D4q C4q | F4h. D5q | "  // and never brought to mind?
        "C5q. A4e A4q F4q | G4q. F4e G4q D5q | C5q. A4e A4q C5q | D5h. D5q | "  // For auld lang syne, my dear
        "C5q. A4e A4q F4q | G4q. F4e G4q A4q | F4q. D4e D4q C4q | ";            // for auld lang syne
    const std::string chords = "F | C | F | Bb | F | C | Bb:3 C7:1 | F | F | C | F | Bb | F | C | Bb:3 C7:1 | F | ";
    return {
        .file = "MUSIC14.mid",
        .title = "Auld Lang Syne",
        .tempo = 88,
        .meter = {4, 4},
        .voices = {{"Melody", gm::Fiddle, "mf C4q | " + verse + "F4h. C4q | @Accordion " + verse + "F4w | ", 100}},
        .accompaniment = Accompaniment{times(chords, 2), Pattern::Strum, gm::NylonGuitar, gm::AcousticBass, 84, 84},
    };
}

// Amazing Grace: pan flute, then trumpet, over a church organ.
Tune amazingGrace()
{
    const std::string verse =
        "F4h A4e F4e | A4h G4q | F4h D4q | C4h C4q | "                // Amazing grace, how sweet the sound
        "F4h A4e F4e | A4h G4q | C5h.~ | C5h A4q | "                  // that saved a wretch like me
        "C5q. A4e C5e A4e | F4h C4q | D4q. F4e F4e D4e | C4h C4q | "  // I once was lost, but now am found
        "F4h A4e F4e | A4h G4q | F4h.~ | ";                           // was blind, but now I see
    const std::string chords =
        "F | F:2 C7:1 | Bb | F | F | F:2 C7:1 | C | C | F | F | Bb | F | F | F:2 C7:1 | F | F | ";
    return {
        .file = "MUSIC15.MID",
        .title = "Amazing Grace",
        .tempo = 76,
        .meter = {3, 4},
        .voices = {{"Melody", gm::PanFlute, "mf C4q | " + verse + "F4h C4q | @Trumpet mp " + verse + "F4h. | ", 100}},
        .accompaniment = Accompaniment{times(chords, 2), Pattern::Sustain, gm::ChurchOrgan, gm::ChurchOrgan, 66, 66},
    };
}

}  // namespace

std::vector<Tune> musicPackTunes()
{
    return {
        jasmineFlower(),
        odeToJoy(),
        twinkleTwinkle(),
        frereJacques(),
        greensleeves(),
        auldLangSyne(),
        amazingGrace(),
        scarboroughFair(),
        minuetInG(),
        brahmsLullaby(),
        largo(),
        canonInD(),
        sakura(),
        furElise(),
        farewell(),
    };
}

}  // namespace packmaker
