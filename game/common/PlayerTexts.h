#pragma once
// Texts the player reads that are said in more than one place, or that a screen shows instead
// of doing nothing: one constant per text, each a whole sentence or label (never put together
// from pieces), so that every one can move into a table of translations as it is.

#include <string_view>

namespace game::texts {

// Short notices (Toast).
inline constexpr std::string_view NoVideo = "No video available right now — try again in a moment";
inline constexpr std::string_view NotEnoughDiamonds = "Not enough diamonds";
inline constexpr std::string_view ComingSoon = "Coming soon";
inline constexpr std::string_view StorePageNotOpened = "The store page could not be opened";

// The free-diamond offer.
inline constexpr std::string_view FreeDiamondsHint = "Watch an ad for 100 free diamonds";
inline constexpr std::string_view FreeDiamondsButton = "+100";
inline constexpr std::string_view Close = "Close";

// The ways out of the loading popup: back to the song list, or home from a level.
inline constexpr std::string_view Back = "Back";
inline constexpr std::string_view Home = "Home";

// The loading popup of a level that cannot start: its title, and why, in a player's words.
inline constexpr std::string_view LevelNotLoaded = "The level cannot start";
inline constexpr std::string_view NoSongChosen = "No song was chosen.";
inline constexpr std::string_view MusicNotPlayable = "The song's music could not be played.";
inline constexpr std::string_view NotesNotRead = "The song's notes could not be read.";
inline constexpr std::string_view OpponentNotRead = "The opponent's dance could not be read.";
inline constexpr std::string_view StageNotRead = "The song's stage could not be read.";
inline constexpr std::string_view DifficultyMissing = "This song cannot be played at this difficulty.";

// The lose popup, under its bar: the share of the song played, in percent.
inline constexpr std::string_view SharePlayed = "{}% of the song played";

// The song list's card of a song the player does not own.
inline constexpr std::string_view BuyForPrice = "Buy 200";
inline constexpr std::string_view Try = "Try";

// The calibration screen, when the taps do not agree well enough to propose an offset.
inline constexpr std::string_view TapsTooUneven = "Taps too uneven — try again";

// The settings popup: the names of the accessibility rows, the colour-blind palettes and the
// state of a setting that is switched on or off.
inline constexpr std::string_view ColorBlindSetting = "Colour blind";
inline constexpr std::string_view ReducedMotionSetting = "Reduced motion";
inline constexpr std::string_view LargeTextSetting = "Large text";
inline constexpr std::string_view RedGreen = "Red-green";
inline constexpr std::string_view BlueYellow = "Blue-yellow";
inline constexpr std::string_view On = "On";
inline constexpr std::string_view Off = "Off";

// Shop slots of items the player owns.
inline constexpr std::string_view Owned = "Owned";
inline constexpr std::string_view InUse = "In use";

} // namespace game::texts
