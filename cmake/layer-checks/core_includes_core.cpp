// A core file as the core's include roots let it be: this one builds.
#include "analysis/TextAnalysis.h"
#include "document/Markup.h"
#include "output/GenerationRun.h"
#include "transfer/KermitScript.h"

int main() { return 0; }
