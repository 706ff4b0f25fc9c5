// The languages on offer and the one chosen.
#include "game/language.h"

std::vector<const LanguageTable*> OfferedLanguages{&EnglishLanguage, &IndonesianLanguage};

const LanguageTable* CurrentLanguage = &EnglishLanguage;
