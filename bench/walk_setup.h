// The settings files the walk is measured on, and the program put in front
// of them: clock at Monday 08:30, launches swallowed.
#pragma once

#include <string>

// Writes n entries like a user writes them, each refused by its last field
// only, so a walk reads all six fields of every entry (7 settings operations
// per entry, one more for the gap). line_end is "\n", "\r\n" or "\r".
void WriteWalkSettings(const std::string& folder, int n, const char* line_end);

// Writes n entries due every minute, each naming one program file, with
// Output= (each entry its own file in the folder) or without.
void WriteDueSettings(const std::string& folder, int n, bool output);

// Points the program at the velmoran.ini in folder, at Monday 08:30, with
// launches swallowed; Leave() puts everything back.
void EnterWalkFolder(const std::string& folder);
void LeaveWalkFolder();

// One minute's walk, timed from its first tick.
void WalkOnce();

// Follows n started programs that all run on (the fake shell of
// EnterWalkFolder says so).
void FollowRunningPrograms(int n);

// A tick: the followed programs looked at, then a walk.
void TickOnce();
