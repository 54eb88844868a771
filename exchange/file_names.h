#pragma once

#include <string_view>

// The files of the data directory, by the names the extension knows them by.

// Written by the helper.
inline constexpr std::string_view kAnnouncementFile = "helper.json";
inline constexpr std::string_view kCommandFile = "cmd.json";
inline constexpr std::string_view kSearchFile = "search.json";

// Written by the extension.
inline constexpr std::string_view kStatusFile = "status.json";
inline constexpr std::string_view kSoundsFile = "sounds.json";
inline constexpr std::string_view kOnlineFile = "online.json";

// The test command channel, with --test: commands in, replies out, and
// where a snapshot goes when the command names no path.
inline constexpr std::string_view kTestCommandFile = "test.json";
inline constexpr std::string_view kTestReplyFile = "test-out.json";
inline constexpr std::string_view kTestSnapshotFile = "snap.png";
