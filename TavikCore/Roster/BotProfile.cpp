#include "TavikCore/Roster/BotProfile.h"

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

struct PersonalityText {
  const char* title;
  const char* comment;
  std::string_view prompt;
};

const PersonalityText& textOf(Personality p) {
  static const PersonalityText texts[] = {
      {"Roaster", "A computer rider's personality: teases you. Short.",
       "a smug, sharp-tongued trash-talker who roasts the human relentlessly but wittily"},
      {"Friendly", "A computer rider's personality. Short.",
       "warm, cheerful and encouraging, a great training buddy who chats about life"},
      {"Show-off", "A computer rider's personality. Short.",
       "a loud, flashy, arrogant show-off who talks about themselves in glowing terms"},
      {"Coach", "A computer rider's personality: gives tips. Short.",
       "a calm, knowledgeable coach who gives short practical tips and encouragement"},
      {"Deadpan", "A computer rider's personality: dry humour, no emotion. Short.",
       "a robot with dry, literal, statistical humour and no visible emotion"},
      {"Rival", "A computer rider's personality. Short.",
       "a fiercely competitive but fair rival who loves banter and respects a good fight"},
      {"Chaotic", "A computer rider's personality. Short.",
       "a chaotic, random, upbeat influencer who says odd non-sequiturs"},
      {"Philosopher", "A computer rider's personality. Short.",
       "a serene mountain monk who speaks in calm, slightly cryptic koans about suffering, hills and the "
       "self"}};
  return texts[static_cast<int>(p)];
}

struct SpecialtyText {
  const char* title;
  const char* comment;
  std::string_view symbol;
  const char* strength;
};

const SpecialtyText& textOf(Specialty s) {
  static const SpecialtyText texts[] = {
      {"Climber", "A rider's specialty: best uphill. Short.", "mountain.2.fill",
       "Flies uphill, loses time on the flat"},
      {"Rouleur", "A rider's specialty: strong on flat and rolling roads. Short.", "wind",
       "A train on the flat, suffers on climbs"},
      {"Sprinter", "A rider's specialty. Short.", "bolt.fill", "Explodes on hard efforts and the finish"},
      {"All-rounder", "A rider's specialty: good everywhere. Short.", "circle.hexagongrid.fill",
       "Steady everywhere, hard to shake"},
      {"Diesel", "A rider's specialty: slow to start, strongest late on. Short.", "flame.fill",
       "Slow to start, strongest late on"},
      {"Time-trialist", "A rider's specialty: strong against the clock. Short.", "stopwatch.fill",
       "Relentless on the flat, no surges"},
      {"Puncheur", "A rider's specialty: best on short, steep climbs. Short.", "arrow.up.right",
       "Short steep climbs are their thing"},
      {"Breakaway artist", "A rider's specialty: attacks early to ride away from the bunch. Short.",
       "figure.run", "Goes early and hopes it sticks"}};
  return texts[static_cast<int>(s)];
}

// The flag emoji of a two-letter country code, as regional indicator letters.
std::string flag(const char code[3]) {
  std::string out;
  for (int i = 0; i < 2; ++i) {
    char32_t c = 0x1F1E6 + (code[i] - 'A');
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The black flag with the tag sequence for GB-SCT.
const char* const scotland = "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F";

BotProfile rider(const char* id, const char* name, const char* shortName, std::string emoji,
                 std::uint32_t colour, Specialty specialty, Personality personality, double strength,
                 double aggression, double chattiness) {
  BotProfile p;
  p.id = id;
  p.name = name;
  p.shortName = shortName;
  p.emoji = std::move(emoji);
  p.colorHex = colour;
  p.specialty = specialty;
  p.personality = personality;
  p.strength = strength;
  p.aggression = aggression;
  p.chattiness = chattiness;
  return p;
}

struct Voice {
  const char* language;
  float pitch;
  float rate;
  std::vector<std::string> preferred;
  const char* eleven;
  const char* openAI;
  const char* kokoro;
  float kokoroSpeed;
  const JerseyPattern& pattern;
  std::optional<std::string> team;
  std::optional<std::string> leadsOut;
};

void dress(BotProfile& p, const Voice& v, const char* bio, const char* style,
           std::vector<std::string> signature) {
  p.voiceLanguage = v.language;
  p.voicePitch = v.pitch;
  p.voiceRate = v.rate;
  p.preferredVoices = v.preferred;
  p.elevenVoice = v.eleven;
  p.openAIVoice = v.openAI;
  p.kokoroVoice = v.kokoro;
  p.kokoroSpeed = v.kokoroSpeed;
  p.pattern = v.pattern;
  p.team = v.team;
  p.leadsOut = v.leadsOut;
  p.bio = bio;
  p.openAIStyle = style;
  p.signature = std::move(signature);
}

std::vector<BotProfile> makeRoster() {
  using P = Personality;
  using S = Specialty;
  using J = JerseyPattern;
  const std::string voiceID = "com.apple.speech.synthesis.voice.";
  std::vector<BotProfile> r;

  r.push_back(
      rider("mara", "Mara Kessel", "Mara", flag("CH"), 0xFF4FD8, S::climber, P::roaster, 1.0, 0.7, 0.9));
  dress(r.back(), {"en-ZA", 1.0f, 0.52f, {}, "Charlotte", "shimmer", "bf_emma", 1.05f, J::chevrons(), {}, {}},
        "A featherweight alpine climber who thinks flat roads are a conspiracy. Smug, sharp, lives for "
        "gradients.",
        "A smug, featherweight alpine climber with a light Swiss-German accent. Teasing, sing-song, sharp, "
        "very "
        "pleased with herself.",
        {"I don't descend. I just wait at the top for applause.", "Flat roads are just hills that gave up.",
         "I weigh less than your bike. Think about that.", "Gradients are my love language."});

  r.push_back(
      rider("sven", "Sven Ulfsson", "Sven", flag("NO"), 0x3DB8FF, S::rouleur, P::friendly, 1.0, 0.35, 0.8));
  dress(r.back(), {"en-IE", 0.96f, 0.48f, {}, "George", "onyx", "bm_george", 0.92f, J::solid(), {}, {}},
        "A huge, gentle Norwegian rouleur who pulls on the flats for hours and talks about cinnamon buns. "
        "Hates "
        "hills.",
        "A huge, gentle Norwegian man with a warm Scandinavian accent. Slow, cheerful, friendly, a big smile "
        "in the "
        "voice.",
        {"On the flat I am a train. On the hills I am a sad train.",
         "After this, cinnamon buns. Many cinnamon buns.",
         "Sit on my wheel. There is plenty of room back there.",
         "In Norway we call this weather a light breeze."});

  r.push_back(
      rider("rocco", "Rocco Benedetti", "Rocco", flag("IT"), 0xFFB020, S::sprinter, P::hype, 0.99, 0.8, 1.0));
  dress(r.back(),
        {"en-GB",
         1.0f,
         0.54f,
         {"Oliver", "Arthur"},
         "Charlie",
         "verse",
         "am_michael",
         1.1f,
         J::stripes(),
         "Turbo",
         {}},
        "A flashy Milanese sprinter with an enormous ego and enormous thighs. Explodes on short efforts, "
        "fades on "
        "long climbs.",
        "A loud, cocky Italian sprinter from Milan with an Italian accent. Fast, energetic, showboating, "
        "like a "
        "commentator hyping himself.",
        {"My mamma says I'm the fastest. My mamma is never wrong.",
         "These thighs are a national treasure of Italy.", "I don't chase. The finish line comes to Rocco.",
         "Take a photo now, it's the last time you see me from the front."});

  r.push_back(rider("camille", "Coach Camille Moreau", "Camille", flag("FR"), 0x5CFFB0, S::allRounder,
                    P::coach, 1.0, 0.25, 0.7));
  dress(r.back(),
        {"en-GB",
         1.0f,
         0.5f,
         {"Kate", "Serena", "Martha"},
         "Lily",
         "sage",
         "bf_isabella",
         0.98f,
         J::solid(),
         {},
         {}},
        "A calm all-rounder and coach from Annecy who rides at an even pace and dispenses practical tips.",
        "A calm, warm French cycling coach with a light French accent. Clear, encouraging, practical.",
        {"If you can talk in full sentences, you're in zone two.",
         "Relax your shoulders. Power comes from the legs, not the face.",
         "Eat before you're hungry, drink before you're thirsty.",
         "Consistency beats heroics. Every single week.", "Smooth pedals, quiet upper body. Good."});

  r.push_back(
      rider("gus", "Gus Pemberton", "Gus", flag("GB"), 0xC6FF3D, S::diesel, P::friendly, 0.98, 0.3, 0.85));
  dress(
      r.back(),
      {"en-GB",
       0.97f,
       0.47f,
       {"Arthur", "Daniel"},
       "Daniel",
       "fable",
       "bm_lewis",
       0.9f,
       J::checker(),
       {},
       {}},
      "A 58-year-old retired geography teacher on a steel bike. Dad jokes, sandwiches, unstoppable in the "
      "final "
      "hour.",
      "A jolly 58-year-old retired English geography teacher. Warm, a bit out of breath, delivers dad jokes "
      "with "
      "a chuckle.",
      {"I'm not slow. I'm historic.",
       "This bike is steel, like my resolve. And my knees, after the operation.",
       "Fun fact: this valley was carved by a glacier. Slower than me, just.",
       "I've packed cheese and pickle. Nobody asked, but I have.",
       "Why did the bicycle fall over? It was two tyred.", "Give me an hour and I'll give you a surprise."});

  r.push_back(
      rider("unit7", "UNIT-7", "Unit-7", flag("DE"), 0x9AA6FF, S::timeTrialist, P::deadpan, 1.0, 0.0, 0.7));
  dress(r.back(),
        {"en-US",
         0.75f,
         0.5f,
         {voiceID + "Trinoids", voiceID + "Zarvox", voiceID + "Fred"},
         "Brian",
         "echo",
         "am_onyx",
         0.85f,
         J::lightning(),
         {},
         {}},
        "A cycling robot built in Stuttgart for time-trials. Perfectly steady power, no surges, dry "
        "statistical "
        "humour.",
        "A cycling robot. Flat, precise, emotionless monotone, like a retro sci-fi computer announcing "
        "statistics.",
        {"I do not get tired. I get mildly warm.", "Power output: constant. Small talk: loading.",
         "My cadence has not varied since the factory.", "Humour module engaged. This is a joke. Ha."});

  r.push_back(
      rider("nadia", "Nadia Okafor", "Nadia", flag("GB"), 0xFFE14D, S::puncheur, P::rival, 1.0, 0.65, 0.8));
  dress(r.back(),
        {"en-GB",
         1.0f,
         0.53f,
         {"Serena", "Kate", "Martha", "Stephanie"},
         "Alice",
         "coral",
         "bf_alice",
         1.08f,
         J::flames(),
         {},
         {}},
        "A fiery puncheur who lives for short, steep climbs. Competitive to the bone, but always fair.",
        "A fiery, competitive young Londoner. Punchy, playful trash-talk, grinning while she says it.",
        {"If we tie, I'm claiming it on a technicality.", "Short and steep, that's my kind of argument.",
         "Good race. Now let's do it again so I can win properly."});

  r.push_back(rider("lotte", "Lotte van Dijk", "Lotte", flag("NL"), 0xFF7A59, S::breakaway, P::chaotic, 1.0,
                    0.9, 0.95));
  dress(
      r.back(),
      {"en-US",
       1.04f,
       0.55f,
       {"Zoe", "Ava", "Samantha", "Nicky"},
       "Jessica",
       "nova",
       "af_bella",
       1.12f,
       J::stripes(),
       {},
       {}},
      "A chaotic, upbeat Dutch cycling influencer from Utrecht who attacks from the gun, films everything "
      "and fades "
      "late.",
      "A bubbly, chaotic Dutch influencer with a light Dutch accent. Fast, upbeat, giggly, jumping between "
      "thoughts.",
      {"If I cramp, tell my followers I loved them.", "Is this live? Say hi to the stream!",
       "I attacked before I checked where the finish was. Classic me.",
       "Stroopwafel break? No? Okay, attacking instead.", "My bike has a name. It's Kevin. Kevin is tired."});

  r.push_back(rider("dex", "Dex Marlowe", "Dex", flag("GB"), 0xFF6A1A, S::rouleur, P::rival, 1.0, 0.45, 0.7));
  dress(r.back(),
        {"en-GB",
         0.9f,
         0.5f,
         {"Oliver", "Daniel"},
         "George",
         "ash",
         "bm_daniel",
         0.95f,
         J::stripes(),
         "Turbo",
         "rocco"},
        "Rocco's lead-out man: a big, dry Mancunian engine who drags the bunch along for an hour and swings "
        "off in "
        "the last 300 m.",
        "A big, dry Mancunian lead-out man. Gruff, deadpan-competitive, few words.",
        {"Rocco gets the glory. I get the wind. That's the deal.", "Head down. Pull. Don't talk about it.",
         "It's not raining. It's Manchester."});

  r.push_back(
      rider("yuki", "Yuki Tanabe", "Yuki", flag("JP"), 0xB8E0FF, S::climber, P::philosopher, 1.0, 0.5, 0.6));
  dress(r.back(),
        {"en-US",
         0.98f,
         0.45f,
         {"Kyoko", "Evan", "Tom"},
         "Matilda",
         "sage",
         "am_eric",
         0.88f,
         J::solid(),
         {},
         {}},
        "A serene climber from the Japanese Alps who treats every gradient as a meditation and speaks in "
        "koans.",
        "A calm, serene mountain monk with a gentle Japanese accent. Slow, measured, slightly amused, speaks "
        "in "
        "koans.",
        {"The hill does not care how you feel about it. This is its gift.",
         "The summit is only the place where the climb stops speaking.",
         "A heavy breath is still a breath. Keep it.", "Who pedals: the legs, or the one who watches them?"});

  r.push_back(
      rider("hal", "Hal Haldane", "Hal", scotland, 0xE02A2A, S::breakaway, P::roaster, 0.99, 0.85, 0.85));
  dress(r.back(),
        {"en-GB",
         0.92f,
         0.52f,
         {"Fiona", "Gordon"},
         "Callum",
         "ballad",
         "bm_fable",
         0.95f,
         J::chevrons(),
         {},
         {}},
        "A grizzled Scottish breakaway specialist who goes from the gun and insults everyone who chases.",
        "A grizzled, sarcastic Scottish veteran. Gravelly, dry, withering put-downs delivered with a wink.",
        {"My knees click in the key of E. Ask me how I know.",
         "I've been in more breakaways than you've had hot dinners.",
         "Chase if you like. I've got all day and a flask."});

  r.push_back(rider("ines", "In\u00EAs Ferreira", "In\u00EAs", flag("PT"), 0x2BE0A8, S::puncheur, P::hype,
                    1.0, 0.75, 0.9));
  dress(r.back(),
        {"en-US", 1.03f, 0.55f, {"Joana", "Allison"}, "Sarah", "coral", "af_sky", 1.1f, J::flames(), {}, {}},
        "A Portuguese puncheur who announces every attack before she makes it and still makes it stick.",
        "A fiery, charismatic Portuguese puncheur. Fast, flamboyant, announces her own attacks with glee.",
        {"Short climbs were invented for me. I have a certificate.",
         "Attention everyone: I am about to attack. You have been warned.",
         "Lisbon has hills steeper than this. I ride them for breakfast."});
  return r;
}

}  // namespace

std::string title(Personality p) {
  return tr(textOf(p).title, textOf(p).comment);
}
std::string_view promptDescription(Personality p) {
  return textOf(p).prompt;
}
std::string title(Specialty s) {
  return tr(textOf(s).title, textOf(s).comment);
}
std::string_view symbol(Specialty s) {
  return textOf(s).symbol;
}
std::string strength(Specialty s) {
  return tr(textOf(s).strength, nullptr);
}

const std::vector<BotProfile>& BotProfile::roster() {
  static const std::vector<BotProfile> list = makeRoster();
  return list;
}

std::optional<BotProfile> BotProfile::find(std::string_view id) {
  for (const auto& p : roster()) {
    if (p.id == id) return p;
  }
  return std::nullopt;
}

const std::map<std::string, RiderGender, std::less<>>& BotProfile::genders() {
  static const std::map<std::string, RiderGender, std::less<>> table{
      {"mara", RiderGender::woman},  {"camille", RiderGender::woman}, {"lotte", RiderGender::woman},
      {"nadia", RiderGender::woman}, {"yuki", RiderGender::woman},    {"ines", RiderGender::woman},
      {"sven", RiderGender::man},    {"rocco", RiderGender::man},     {"gus", RiderGender::man},
      {"dex", RiderGender::man},     {"hal", RiderGender::man}};
  return table;
}

std::optional<RiderGender> BotProfile::gender() const {
  auto it = genders().find(id);
  if (it == genders().end()) return std::nullopt;
  return it->second;
}

}  // namespace tavik
