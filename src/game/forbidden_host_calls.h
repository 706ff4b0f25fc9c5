// Put in front of every file of the game's folders (game, presentation, sound, picture,
// textscreen) by the build: the host's own ways to the world become compile errors there, so the
// game reaches the world only through the platform's routines (Delay, ReadKey, Write, Halt...).
#pragma once

// A poisoned name is forbidden as any name, so a variable is not called "time" or "exit" either
// ("time_ms", "exit_code" are other names). The standard headers that declare these names, or
// name them in their own inline code, are read first and untouched; the names are forbidden only
// in what is read after them.
#include <stdlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

// The console's streams and the printf family: the screen is video memory, written by Write,
// OutTextXY and the text window; keys come from ReadKey; a number becomes text by NumberText,
// cut to its field as the run-time did.
#pragma GCC poison cout cerr clog cin wcout wcerr wclog wcin
#pragma GCC poison printf fprintf vprintf vfprintf dprintf sprintf snprintf vsprintf vsnprintf
#pragma GCC poison puts fputs putchar fputc putc perror scanf fscanf getchar fgetc getc fgets

// Files: the game reads one file, its lexicon, through the platform's TextFile, which looks in
// the run's folders and stops the program on a failure as DOS did; it writes none.
#pragma GCC poison fopen freopen fclose fread fwrite fflush tmpfile tmpnam rename
#pragma GCC poison ifstream ofstream fstream filebuf

// Time and waits: the machine's clock moves only by Delay, and the time of day is the machine's,
// so a run takes the same time and draws the same words on every host.
#pragma GCC poison chrono time clock difftime mktime localtime gmtime gettimeofday clock_gettime
#pragma GCC poison sleep usleep nanosleep

// Threads: the game has one; while it waits, it stands still in Delay or in a key wait.
#pragma GCC poison thread jthread this_thread async

// Randomness: the words come from Random, seeded by Randomize from the machine's clock, so that
// the same keys at the same moments draw the same words.
#pragma GCC poison rand srand random srandom drand48 random_device default_random_engine
#pragma GCC poison mt19937 mt19937_64 minstd_rand minstd_rand0 ranlux24 ranlux48 knuth_b

// The end of the program: Halt unwinds to main, which lets the host keep the last screen and
// return the exit code.
#pragma GCC poison abort exit _Exit quick_exit atexit at_quick_exit terminate

// The host's environment and other programs: a run's settings come from its options at power-on;
// the game starts nothing and catches no signals.
#pragma GCC poison getenv secure_getenv setenv putenv unsetenv environ setlocale
#pragma GCC poison system popen fork signal raise
