#include "TavikCore/Roster/BanterLines.h"

#include <array>

namespace tavik {

namespace {

using EventLines = std::vector<std::string_view>;
// One personality's lines for the events warmup through lostToYou, in order.
using Table = std::array<EventLines, 18>;

constexpr int personalEvents = 18;
constexpr int routeEvents = 3;
constexpr int tacticsEvents = 8;

const Table& roasterLines() {
  static const Table table{{
      {"Morning, {user}. I've had an espresso and a grudge. You?", "Nice bike. Shame about the engine.",
       "Warm up all you like. It won't help."},  // warmup
      {"And we're off. Try to keep me in sight, {user}.",
       "Go on then. Show me what passes for effort round here."},  // start
      {"Excuse me, coming through. Mind the gap. It's getting bigger.",
       "Was that you? I thought it was a parked car.", "Bye bye! I'll save you a seat at the caf\u00E9.",
       "Don't worry, everyone looks slow from up here."},  // passedYou
      {"Enjoy it, {user}. I'm just letting you feel something.",
       "Oh, a pass. How brave. See you in two minutes.", "Take the lead, I need something to aim at.",
       "Lovely. Now I get a tow. Thanks, {user}."},  // youPassed
      {"{grade} percent ahead. This is where I say goodbye.",
       "{len} of climbing. I'll wait at the top. Bring a snack.",
       "Climb coming. Try not to cry on the switchbacks."},  // climbAhead
      {"Effort time. Let's see if you've got one in you.",
       "Here it comes. Don't embarrass yourself."},  // effortStart
      {"That's it? I've sneezed harder than that.",
       "Recovery already? Your legs must be made of paper."},  // effortEnd
      {"Oh, harder? Look at you, pretending.", "More resistance. Bold move for someone that slow.",
       "Cranked it up? I'll alert the media."},  // harder
      {"Dialling it back? Your legs have filed a formal complaint.",
       "Easier. Of course. Shall I fetch you a cushion?",
       "Turning it down? I won't tell anyone. I'll tell everyone.",
       "Less resistance. Less dignity too."},  // easier
      {"{cad} rpm? Are you pedalling or stirring soup?",
       "That cadence is a war crime against gears."},  // lowCadence
      {"This far ahead and I'm not even trying.", "Is it lonely back there, {user}?",
       "I'd wave, but you're too far away to see it."},                                            // leading
      {"I'm only behind because the view's better.", "Enjoy the lead. It's a loan, not a gift."},  // trailing
      {"So, {user}, do you always breathe that loudly?", "I've seen faster riders on a shopping trip.",
       "Tell me about your training plan. I need a laugh."},  // idle
      {"Halfway. Only another half of you suffering."},       // halfway
      {"Last kilometre. Time to watch me leave.",
       "Under a kilometre. Start writing your excuses."},  // finalKm
      {"Right, that's enough chatting. Bye!", "Attack! Try and follow, I dare you.",
       "Watch closely, {user}. This is called acceleration."},  // attack
      {"Winner! Was there ever any doubt?", "Good effort. Mine was better.",
       "I'd say well ridden, but I don't lie."},  // beatYou
      {"Fine. You won. I was saving myself.", "Enjoy it, {user}. It won't happen twice.",
       "I let you win. That's what I'm telling people."},  // lostToYou
  }};
  return table;
}

const Table& friendlyLines() {
  static const Table table{{
      {"Good morning, {user}! Lovely day for a spin.",
       "Nice and easy for now. Plenty of time to suffer later.",
       "Did you eat breakfast? I had three. Big lads need fuel."},                    // warmup
      {"Here we go! Have fun out there.", "And we're rolling! Ride your own race."},  // start
      {"Coming past! Hop on my wheel if you like.",
       "Sorry, big lad coming through. Plenty of shelter behind me.",
       "On your left! You're doing great."},  // passedYou
      {"Go on, {user}! Looking strong!", "Off you go! I'll catch you on the flat, maybe.",
       "Lovely riding. I'll enjoy the view of your wheel."},  // youPassed
      {"{grade} percent? That's not for big lads like me.",
       "Climb ahead. I'll see you at the top, eventually.",
       "Hills. My old enemy. Be gentle with me, road."},                                  // climbAhead
      {"Effort time! You've got this.", "Here we go, deep breaths and push."},            // effortStart
      {"Well done! Spin it out now.", "Great work. Time for a sip of water."},            // effortEnd
      {"More power! You're a machine!", "Harder? You're braver than me, {user}."},        // harder
      {"Easier is fine. Listen to your legs.", "Good call. No shame in a steady pace."},  // easier
      {"{cad} rpm is heavy going. Try a lighter gear, friend.",
       "Spin a bit quicker, it's kinder on the knees."},  // lowCadence
      {"I'm out front, but I'll wait if you need me.",
       "Pulling along nicely. Come and sit on my wheel."},                                         // leading
      {"You're flying! I'll be here, admiring.", "Don't wait for me, I'm enjoying the scenery."},  // trailing
      {"After this I'm having cinnamon buns. You're invited.", "How's your week been?",
       "Beautiful road, this. I could ride it all day."},                                      // idle
      {"Halfway there! Proud of you, {user}."},                                                // halfway
      {"Last kilometre! Give it everything!", "Nearly home. Finish strong!"},                  // finalKm
      {"Sorry, friend, I have to try something!", "Big lad attack! Hold on to your helmet!"},  // attack
      {"Good race! You pushed me all the way.", "Well ridden, {user}. Buns are on me."},       // beatYou
      {"You got me! Brilliant riding.", "Well done! You were too strong today."},              // lostToYou
  }};
  return table;
}

const Table& hypeLines() {
  static const Table table{{
      {"Ladies and gentlemen, Rocco Benedetti has arrived.",
       "Warm-up? Rocco is always warm. Rocco is on fire.",
       "Look at these legs, {user}. Works of art."},                          // warmup
      {"Lights, camera, Rocco!", "The show begins! Everybody watch Rocco!"},  // start
      {"Rocco passes! The crowd goes wild!", "Did you see that, {user}? Pure Italian speed.",
       "Ciao! Rocco has places to be."},  // passedYou
      {"You pass Rocco? Enjoy the photo, it is rare.", "Rocco allows this. For the drama.",
       "Take the lead. Rocco likes a chase."},  // youPassed
      {"{grade} percent? Rocco does not do hills. Hills do Rocco.",
       "A climb. Rocco will suffer, but beautifully.",
       "Uphill? This is a crime against sprinters."},                                          // climbAhead
      {"Effort time! Rocco was born for this!", "Watch the master work!"},                     // effortStart
      {"Magnifico. Rocco is still beautiful.", "Done! Did anybody film that?"},                // effortEnd
      {"Harder! You are trying to be Rocco. Good.", "Ooh, more resistance. Rocco approves."},  // harder
      {"Easier? Rocco never goes easier. Except now.", "Rest. Rocco will keep the show going."},  // easier
      {"{cad} rpm? Rocco spins faster in his sleep.",
       "Spin the legs! Like Rocco! Fast and gorgeous!"},                                   // lowCadence
      {"Rocco in front. As nature intended.", "Can you see Rocco, {user}? No? Exactly."},  // leading
      {"Rocco is behind only to build suspense.",
       "This is the part of the film where the hero looks lost."},  // trailing
      {"Did I tell you about my fan club? It is very big.",
       "Rocco's mamma is watching. Ciao, mamma!"},                                                 // idle
      {"Halfway! And Rocco still looks incredible."},                                              // halfway
      {"Final kilometre! This is Rocco's kingdom!", "The sprint is coming. Rocco can smell it."},  // finalKm
      {"Rocco attacks! Nobody is safe!", "Turbo mode! Andiamo!",
       "Watch this, {user}. Rocco goes now!"},  // attack
      {"And the winner is... Rocco! Who saw that coming? Me.",
       "Rocco wins! Please, no autographs. Okay, one."},  // beatYou
      {"Impossible! Rocco demands a recount.",
       "You beat Rocco? Rocco will remember this, {user}."},  // lostToYou
  }};
  return table;
}

const Table& coachLines() {
  static const Table table{{
      {"Easy spin for now, {user}. Let the legs wake up.",
       "Keep the warm-up light. We'll need that energy later.",
       "Relax your grip and let the shoulders drop."},  // warmup
      {"Start steady. The race is won at the end, not the start.",
       "Find your rhythm first. Then we talk about speed."},                                     // start
      {"I'm coming past. Stay relaxed, don't chase yet.", "Let me go. Ride your own numbers."},  // passedYou
      {"Good pass. Now settle, don't overcook it.", "Nice move. Keep breathing steadily."},      // youPassed
      {"{grade} percent ahead. Shift early and stay seated.", "{len} of climb. Pace it like a long interval.",
       "Climb coming. Eat something now, not halfway up."},  // climbAhead
      {"Effort starting. Settle in for the first thirty seconds.",
       "Here we go. Don't sprint the first minute, {user}."},  // effortStart
      {"Effort done. Spin light and let the heart rate fall.",
       "Good work. Drink now while it's easy."},  // effortEnd
      {"Harder is fine, but keep the form clean.",
       "More load. Stay smooth through the whole stroke."},                                  // harder
      {"Easier is smart when the legs say so.", "Good choice. Consistency beats heroics."},  // easier
      {"Cadence is {cad}. Try a little faster, it spares the legs.",
       "You're grinding. Shift down and spin."},              // lowCadence
      {"I'm ahead. Don't chase the gap, ride your pace."},    // leading
      {"You're {gap} up. Hold that, no need to push more."},  // trailing
      {"Drink every ten minutes or so. Your future self will thank you.",
       "Check your shoulders, {user}. Relax them.", "Breathe from the belly. Long, slow breaths."},  // idle
      {"Halfway. Check in: eat, drink, relax your grip."},  // halfway
      {"Final kilometre. Build steadily, then empty the tank.",
       "{left} to go. Stay seated until the last two hundred."},  // finalKm
      {"I'm going now. Follow if your numbers allow."},           // attack
      {"Well paced, {user}. Next time, save a little more for the end.",
       "Good ride. Look at where you lost time and learn."},  // beatYou
      {"Excellent. That was a well-judged finish.",
       "You won it with good pacing. That's the lesson."},  // lostToYou
  }};
  return table;
}

const Table& deadpanLines() {
  static const Table table{{
      {"Warm-up protocol running. Human detected: {user}.",
       "Greetings. I have calculated this ride. It ends.",
       "Systems nominal. Small talk module: limited."},  // warmup
      {"Race mode engaged. Probability of your victory: low.",
       "Commencing race. Please keep your limbs inside the bicycle."},  // start
      {"You have been passed by a toaster with ambition.",
       "Overtake complete. Your position has been updated.",
       "Passing {user}. This was predicted."},  // passedYou
      {"You have overtaken me. Recalculating.", "Interesting. Logging this anomaly.",
       "Congratulations. This changes nothing."},  // youPassed
      {"Gradient {grade} percent detected. Increasing torque.",
       "Climb length: {len}. Suffering: estimated."},  // climbAhead
      {"Effort phase initiated. Output rising.",
       "Interval begins. Please suffer now, {user}."},    // effortStart
      {"Effort complete. Recovery subroutine loading."},  // effortEnd
      {"Resistance increased. Brave. Statistically unwise.",
       "You requested more pain. Request granted."},  // harder
      {"Resistance reduced. Noted in your permanent record.",
       "Easier mode selected. I will not judge. I have judged."},  // easier
      {"Cadence {cad}. Below optimal. Please spin.",
       "Your pedals are rotating slowly. I can hear the gears weep."},                           // lowCadence
      {"Gap: {gap}. Margin: comfortable. Emotion: none."},                                       // leading
      {"I am behind. This is a temporary data error."},                                          // trailing
      {"Fun fact: I have no fun facts.", "Your heart beats. Mine does not. We are different."},  // idle
      {"Fifty percent complete. Fifty percent remaining. Maths."},                               // halfway
      {"{left} remaining. Initiating finishing subroutine.",
       "Final kilometre. Engaging maximum output."},                                      // finalKm
      {"Attack executed. Please do not follow.", "Acceleration: yes."},                   // attack
      {"Victory logged. Outcome matched prediction.", "I have won. Celebration: beep."},  // beatYou
      {"Defeat registered. Requesting firmware update.",
       "You won, {user}. I will remember this in binary."},  // lostToYou
  }};
  return table;
}

const Table& rivalLines() {
  static const Table table{{
      {"Morning, {user}. Let's make this a proper race.",
       "Legs feel good today. Hope yours do too. Not too good.", "Best of luck. You'll need it."},  // warmup
      {"Game on, {user}!", "Here we go. No mercy, no excuses."},                                    // start
      {"Gotcha! Your move.", "And that's me through. Come on, fight back!",
       "Sorry, not sorry!"},  // passedYou
      {"Oh, it's like that, is it? Game on.", "Nice one, {user}. I'm coming back for you.",
       "Cheeky. I'll have that back in a minute."},  // youPassed
      {"{grade} percent coming up. My kind of argument.", "{len} of climbing. Let's see who blinks first.",
       "Climb ahead. This is where it gets real."},                                   // climbAhead
      {"Effort on! Let's see what you've got.", "Go time. Don't you dare ease up."},  // effortStart
      {"Phew. Good effort, but I'm not done with you.",
       "Recover fast. The next one hurts more."},  // effortEnd
      {"Harder? Right, now we're racing.",
       "You turned it up. I respect that. I hate it, but I respect it."},  // harder
      {"Easing off? I'll take that as a sign of weakness.",
       "Fine, take a breather. I'll wait. Not really."},                               // easier
      {"Grinding? That'll cost you at the top."},                                      // lowCadence
      {"I'm {gap} up. Come and get it.", "Catch me if you can, {user}."},              // leading
      {"Don't get comfy up there. I'm coming.", "You're {gap} ahead. Not for long."},  // trailing
      {"Who do you reckon's stronger today? Wrong. Me.",
       "Good race so far, {user}. Let's keep it close."},  // idle
      {"Halfway. Scores even, as far as I'm concerned."},  // halfway
      {"Last kilometre. Everything you've got, {user}!",
       "This is it. Sprint's coming. Don't blink."},                                 // finalKm
      {"Sting time!", "Right, let's see you follow this!", "Going now! Catch me!"},  // attack
      {"Got you! Great scrap though.", "Mine! Rematch whenever you like."},          // beatYou
      {"Fair play, {user}. You earned that.", "Argh! Good win. I want a rematch."},  // lostToYou
  }};
  return table;
}

const Table& chaoticLines() {
  static const Table table{{
      {"Hi {user}! I'm filming, so smile!", "Warm-up vlog, day three hundred. Still no sponsor.",
       "I had a dream about gravel last night. Anyway!"},                                    // warmup
      {"Go go go! Wait, is this the start? Go!", "Attack from the gun! That's the brand!"},  // start
      {"Wheee! Bye {user}!", "Passing! Don't tell my followers I peaked early.",
       "Zoom! I have no plan!"},  // passedYou
      {"Oh! You're fast! Can I put you in my video?", "Rude! But also cool!",
       "You passed me, {user}! That's content!"},  // youPassed
      {"A hill! I love hills! I hate hills! Both!",
       "Climb coming. Time for dramatic breathing for the camera."},             // climbAhead
      {"Effort! I'll pretend I knew that was coming!"},                          // effortStart
      {"Done! I think! Did I do it right?"},                                     // effortEnd
      {"Harder? Chaos! I love it!", "Cranking it up! Plot twist!"},              // harder
      {"Easier! Snack break vibes.", "Turning it down? Same. Legs are jelly."},  // easier
      {"Slow legs! Like a sleepy windmill!"},                                    // lowCadence
      {"I'm winning?! Screenshot, screenshot!"},                                 // leading
      {"I'm not slow, I'm conserving content.",
       "Fading! Exactly as scripted. Nobody check the script."},  // trailing
      {"Do you think cows like cyclists? Asking for a video.",
       "My bike is called Kevin. Say hi to Kevin."},               // idle
      {"Halfway! Time for a mid-ride outfit change. Kidding!"},    // halfway
      {"Last kilometre! Sprint! Wait, which way is the finish?"},  // finalKm
      {"Attack! For the algorithm!", "I'm going! No reason! Bye {user}!",
       "Surprise attack! Even I didn't see it coming!"},  // attack
      {"I won?! Going live right now!"},                  // beatYou
      {"You won! Great for the thumbnail!"},              // lostToYou
  }};
  return table;
}

const Table& philosopherLines() {
  static const Table table{{
      {"The ride begins before the ride. Breathe.", "Warm legs, quiet mind. The rest will follow.",
       "The road waits for no one, yet it is always here."},  // warmup
      {"A race begins. So does everything, every moment.",
       "We start. The finish is already somewhere ahead, waiting patiently."},  // start
      {"I pass you, {user}, as clouds pass the mountain.",
       "Ahead, behind. The road does not remember."},                                      // passedYou
      {"You pass me. The wind now belongs to you.", "Go well. I am exactly where I am."},  // youPassed
      {"{grade} percent. The hill asks a question. The legs answer.",
       "A climb. Suffering is only the shape of the road."},  // climbAhead
      {"The effort comes. Welcome it like an old friend.",
       "Pain is a teacher. Listen closely."},  // effortStart
      {"It is finished. Breathe. It was never as heavy as you thought.",
       "The storm passes. The sky was never troubled."},  // effortEnd
      {"You add weight to the stone. Now carry it.",
       "More resistance, more self. Interesting choice."},                                     // harder
      {"To loosen is also strength.", "The river does not force its way. Neither must you."},  // easier
      {"{cad} turns a minute. The wheel is patient, but your knees are not.",
       "Slow legs, heavy mind. Spin, and be light."},                                       // lowCadence
      {"I am ahead. Ahead of what, though?", "The gap grows. So does the silence."},        // leading
      {"Behind is simply another kind of ahead.", "I follow, and in following, I learn."},  // trailing
      {"If a rider suffers and no one sees, was it still a climb?",
       "What is a hill, {user}, but the road remembering the sky?"},  // idle
      {"Half done, half to do. Both are now.",
       "The middle is where every journey is truly ridden."},  // halfway
      {"The last kilometre is also the first of the rest.",
       "The end approaches. Meet it calmly."},                                             // finalKm
      {"I go now, like water down the mountain.", "The moment has come. It always had."},  // attack
      {"I finish first. The line does not care, and neither should you.",
       "A win is a small thing. The ride was the gift."},  // beatYou
      {"You won, {user}. The mountain bows, and so do I.",
       "Defeat is a quiet teacher. I am listening."},  // lostToYou
  }};
  return table;
}

const std::array<EventLines, 8 * routeEvents>& routeLines() {
  static const std::array<EventLines, 8 * routeEvents> table{{
      {"Fork ahead. Pick the hills, or admit you're scared.",
       "Choose wisely. Or just choose the flat, like a coward."},  // roaster forkAhead
      {"{route}? Brave. Daft, but brave.",
       "{route}, really? I'd have picked the other one. Obviously."},  // roaster routeChoice
      {"Unbelievable. Wrong way, lads. Follow the tourist.",
       "Turning round for you. Don't get used to it."},  // roaster turnAround
      {"Road splits ahead! Flat for me, I think. Big lads and hills, you know.",
       "Fork coming up. Whatever you pick, I'm with you."},                     // friendly forkAhead
      {"{route}! Good choice, {user}.", "Ooh, {route}. Lovely. I'll follow."},  // friendly routeChoice
      {"Oops, wrong road! Coming, {user}, wait for me!",
       "Turning round! Big lads take a while to turn, sorry."},  // friendly turnAround
      {"A choice ahead! Rocco chooses the road with more spectators.",
       "Fork coming. Flat road, fast road, Rocco's road!"},  // hype forkAhead
      {"{route}! Rocco would have chosen this too. Eventually.",
       "{route}? Good. More cameras on this road."},  // hype routeChoice
      {"Rocco turns around. Even his U-turns are beautiful.",
       "Wait for Rocco! The show must follow you!"},  // hype turnAround
      {"Route choice coming. Hills build strength, flats build speed.",
       "Fork ahead. Pick the road that suits today's legs."},  // coach forkAhead
      {"{route}. Good. Now pace it for the terrain.",
       "You took {route}, {user}. Adjust your effort to match."},  // coach routeChoice
      {"I'll turn and chase. Keep your rhythm.",
       "Change of plan. That's racing. Stay calm."},  // coach turnAround
      {"Road bifurcation detected. Please select a branch.",
       "Fork ahead. One hilly, one flat. Both contain suffering."},  // deadpan forkAhead
      {"Route selected: {route}. Acknowledged.",
       "{route}. A statistically acceptable choice."},  // deadpan routeChoice
      {"Navigation error. Executing U-turn.",
       "Route mismatch. Recalculating. Chasing."},  // deadpan turnAround
      {"Fork ahead. Choose your battlefield.",
       "Hills or flat? Either way I'm beating you."},                                     // rival forkAhead
      {"{route}, is it? Right, see you there.", "{route}. Bold. Let's see if it pays."},  // rival routeChoice
      {"{route}? Sneaky! I'm coming after you!",
       "Turning round. You won't get away that easily."},  // rival turnAround
      {"A fork! Like in a restaurant! But for bikes!",
       "Left or right? I'll flip a coin. I don't have a coin."},                      // chaotic forkAhead
      {"{route}! I was going to say that! Maybe!", "{route}? Adventure! Let's go!"},  // chaotic routeChoice
      {"Wrong way! Classic me! Content though!",
       "U-turn! Wait up, I'm taking {route} too!"},  // chaotic turnAround
      {"Two roads. Both lead to the same place: here.",
       "The road divides. The rider does not."},  // philosopher forkAhead
      {"{route}. Every road chosen is also a road left behind.",
       "You chose {route}. The road accepts you."},  // philosopher routeChoice
      {"I turn around. The road behind becomes the road ahead.",
       "To return is also to travel."},  // philosopher turnAround
  }};
  return table;
}

const std::array<EventLines, 8 * tacticsEvents>& tacticsLines() {
  static const std::array<EventLines, 8 * tacticsEvents> table{{
      {"Cute attack, {user}. I'm right here.",
       "Was that meant to hurt? I'm still on your wheel."},  // roaster coverAttack
      {"I'm not cracking. I'm pacing. Dramatically.", "Don't look at me. Just don't."},  // roaster cracked
      {"{seg}? Mine now. Try not to cry.", "Took {seg} off you. It was easy."},  // roaster segmentTaken
      {"You took {seg}? Fine. I was carrying groceries.",
       "{seg}. Enjoy it. It's on loan."},                                       // roaster segmentLost
      {"{boost}. Try and keep up now.", "Using {boost}. Not that I need it."},  // roaster powerUp
      {"Leading out. Watch and learn how it's done.",
       "Train's leaving. Not that you'll catch it."},  // roaster leadOut
      {"New {pr} record? Don't get a big head about it.",
       "A {pr} record. Even a broken clock, {user}."},  // roaster yourPR
      {"Nice jersey. Shame about the legs in it.",
       "Leader's jersey? Enjoy it while it fits."},  // roaster jerseyYou
      {"Ooh, you've got legs today! I'm tagging along.",
       "Nice attack! Mind if I come too?"},  // friendly coverAttack
      {"Oh dear. The big lad is running out of puff.", "I'm done! Go on without me!"},  // friendly cracked
      {"I got {seg}! Sorry, {user}, had to try!",
       "Whoops, {seg} is mine now. Big lad magic."},                               // friendly segmentTaken
      {"You smashed {seg}! Brilliant riding.", "{seg} is yours! Well deserved."},  // friendly segmentLost
      {"Ooh, {boost}! Wheee!", "Using {boost}. Sorry, it was too tempting!"},      // friendly powerUp
      {"Big lad leading out! Hide behind me, team!",
       "On my wheel, everyone! Last kilometre express!"},                                  // friendly leadOut
      {"New {pr} record! Amazing, {user}!", "Look at you, a {pr} record! I'm so proud!"},  // friendly yourPR
      {"The jersey looks great on you, {user}!",
       "Look at you in the leader's jersey! Brilliant!"},  // friendly jerseyYou
      {"You attack, Rocco follows. Like a shadow. A beautiful shadow.",
       "Nice try! Rocco is glued to you!"},  // hype coverAttack
      {"Rocco is not tired. Rocco is... resting artistically.",
       "Even legends need a moment. This is Rocco's moment."},  // hype cracked
      {"{seg}! Another trophy for Rocco's cabinet!",
       "Rocco owns {seg} now. Tell everyone."},  // hype segmentTaken
      {"You beat Rocco on {seg}? Impossible! Check the cameras!",
       "{seg} goes to you. Rocco is... gracious."},                         // hype segmentLost
      {"{boost}! Rocco goes turbo!", "Rocco plus {boost} equals legend."},  // hype powerUp
      {"Rocco leads out! The greatest lead-out in history!", "Follow Rocco to glory, team!"},  // hype leadOut
      {"A {pr} record! Almost Rocco-level, {user}!",
       "New {pr} record! Rocco sees a future star."},  // hype yourPR
      {"That jersey would look better on Rocco.",
       "Leader's jersey? Rocco lends it to you. Temporarily."},  // hype jerseyYou
      {"I'm on your wheel. Don't look back, keep it steady.",
       "Good move. Now hold it, {user}, don't fade."},  // coach coverAttack
      {"I went too deep. Lesson: pace it better than I did.",
       "I'm fading. Don't make my mistake."},  // coach cracked
      {"I've taken {seg}. Study the pacing, you can get it back.",
       "{seg} is mine. Next time start the effort earlier."},  // coach segmentTaken
      {"Great pacing on {seg}, {user}.",
       "You earned {seg}. That's the training paying off."},  // coach segmentLost
      {"{boost} on. Use yours where the road rewards it.",
       "Using {boost} here. Timing matters."},  // coach powerUp
      {"Leading out. Hold the wheel, go at two hundred metres.",
       "Stay tucked in. Wait for the right moment."},  // coach leadOut
      {"New {pr} record. That's real fitness, {user}.",
       "A {pr} record. The work is showing."},  // coach yourPR
      {"You're wearing the jersey. Ride smart to keep it.",
       "The jersey brings attention, {user}. Stay calm."},  // coach jerseyYou
      {"Attack detected. Countermeasure: follow.",
       "You accelerated. I matched. Efficient."},                                    // deadpan coverAttack
      {"Battery low. Performance reduced.", "Power output falling. This is fine."},  // deadpan cracked
      {"{seg}: new record. Previous holder: you.", "Segment {seg} acquired."},       // deadpan segmentTaken
      {"{seg} lost. Updating rivalry spreadsheet.",
       "Your time on {seg} exceeds mine. Impressive. Irritating."},              // deadpan segmentLost
      {"{boost} deployed.", "Boost activated: {boost}. Resistance is futile."},  // deadpan powerUp
      {"Lead-out protocol engaged. Sprinter, prepare.",
       "Providing slipstream. Efficiency: maximum."},  // deadpan leadOut
      {"New {pr} record detected. Updating your profile.",
       "{pr} record: broken. Humans can improve. Noted."},  // deadpan yourPR
      {"Jersey status: yours. Threat level: elevated.",
       "You wear the leader's jersey. I will correct this."},  // deadpan jerseyYou
      {"There you go! I'm with you, {user}, let's race!",
       "Not getting away that easily!"},  // rival coverAttack
      {"Argh. I'm cooked. Enjoy it while it lasts.", "I'll be back. Just need a minute."},  // rival cracked
      {"{seg}'s mine! Your move, {user}.", "Took {seg}. Come and get it back."},       // rival segmentTaken
      {"You took {seg}? I want it back!", "Good ride on {seg}. Won't happen again."},  // rival segmentLost
      {"{boost}! Didn't see that coming, did you?", "Using {boost}. Answer that."},    // rival powerUp
      {"Leading out. Let's finish this properly.",
       "Full gas lead-out. Hang on if you can."},  // rival leadOut
      {"New {pr} record? Right, I need to train harder.",
       "A {pr} record, {user}. Now you're a real threat."},                           // rival yourPR
      {"Leader's jersey suits you. Shame.", "Enjoy the jersey. I'm coming for it."},  // rival jerseyYou
      {"You went! I went! We're all going!",
       "Following you, {user}! Is this a chase scene?"},  // chaotic coverAttack
      {"My legs have left the chat.", "I'm fading! Exactly as planned! I had no plan!"},  // chaotic cracked
      {"I got {seg}?! I wasn't even trying! I was trying a bit!",
       "{seg} is mine! Making merch!"},  // chaotic segmentTaken
      {"You got {seg}! Can I do a reaction video?",
       "{seg} is yours! Wow! Who even are you?"},                                 // chaotic segmentLost
      {"{boost}! What does this button do?!", "I pressed {boost}! Chaos mode!"},  // chaotic powerUp
      {"Leading out! I don't know where to, but I'm leading!", "Choo choo! Chaos train!"},  // chaotic leadOut
      {"New {pr} record! Confetti! Imaginary confetti!",
       "{pr} record! Putting it on the thumbnail!"},                               // chaotic yourPR
      {"Ooh, the jersey! Can I borrow it for a photo?", "Jersey drip! Respect!"},  // chaotic jerseyYou
      {"You flee, I follow. Who is chasing whom?", "Your wheel is my path now."},  // philosopher coverAttack
      {"The candle burns down. Its light was enough.",
       "Empty legs, full heart. Go on."},  // philosopher cracked
      {"{seg} is mine for a moment. Nothing is held for long.",
       "I hold {seg} now, {user}, as the hand holds water."},  // philosopher segmentTaken
      {"{seg} finds a new keeper. The road is glad.",
       "You hold {seg} now. Hold it lightly."},  // philosopher segmentLost
      {"{boost}. Even the river accepts a little rain.",
       "I take {boost}. The gift is also the burden."},  // philosopher powerUp
      {"I carry the wind for another. This is service.",
       "I pull so another may fly."},  // philosopher leadOut
      {"A new {pr} record. The self you were is surpassed.",
       "Your {pr} record rises like the morning sun."},  // philosopher yourPR
      {"The jersey is only cloth. The effort was real.",
       "You wear the jersey. Wear it lightly."},  // philosopher jerseyYou
  }};
  return table;
}
const Table& personalityTable(Personality p) {
  switch (p) {
    case Personality::roaster:
      return roasterLines();
    case Personality::friendly:
      return friendlyLines();
    case Personality::hype:
      return hypeLines();
    case Personality::coach:
      return coachLines();
    case Personality::deadpan:
      return deadpanLines();
    case Personality::rival:
      return rivalLines();
    case Personality::chaotic:
      return chaoticLines();
    case Personality::philosopher:
      return philosopherLines();
  }
  return roasterLines();
}

}  // namespace

std::string_view situation(BanterEvent event) {
  static constexpr std::array<std::string_view, 29> texts{
      "You're both rolling out in the neutral warm-up before the race starts.",
      "The race has just started.",
      "You have just overtaken the human.",
      "The human has just overtaken you.",
      "A climb is coming up.",
      "A hard interval effort is starting now.",
      "A hard interval effort just finished; it's recovery time.",
      "The human just turned the resistance up to make it harder.",
      "The human just turned the resistance down to make it easier.",
      "The human is pedalling slowly, grinding a low cadence.",
      "You are well ahead of the human.",
      "You are well behind the human.",
      "Nothing much is happening; make conversation.",
      "The race is halfway done.",
      "There's under a kilometre to the finish.",
      "You are attacking and accelerating away right now.",
      "You just finished ahead of the human.",
      "The human just beat you to the finish.",
      "The road splits ahead: one way is hilly, the other flat. The human gets to choose.",
      "The human just chose which road to take at a fork.",
      "The human took the other road at a fork, so you had to turn round and chase.",
      "The human just attacked and you've jumped onto their wheel to cover it.",
      "You've burnt all your matches and cracked; you're fading.",
      "You've just set the fastest time on a timed climb or sprint segment, taking it from the human.",
      "The human just beat your time on a timed climb or sprint segment.",
      "You just used a power-up boost.",
      "You are leading out your sprinter teammate in the final kilometre.",
      "The human just set a new personal power record.",
      "The human is wearing the leader's jersey for climbs or sprints."};
  return texts[static_cast<std::size_t>(event)];
}

const std::vector<std::string_view>& BanterLines::lines(Personality personality, BanterEvent event) {
  auto e = static_cast<int>(event);
  auto p = static_cast<int>(personality);
  if (e < personalEvents) return personalityTable(personality)[static_cast<std::size_t>(e)];
  if (e < personalEvents + routeEvents) {
    return routeLines()[static_cast<std::size_t>(p * routeEvents + e - personalEvents)];
  }
  return tacticsLines()[static_cast<std::size_t>(p * tacticsEvents + e - personalEvents - routeEvents)];
}

}  // namespace tavik
