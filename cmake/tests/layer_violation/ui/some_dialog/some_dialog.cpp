// A dialog that breaks the layer rule on purpose: the rule's test expects
// the check to fail on this tree.
#include "core/globals.h"
