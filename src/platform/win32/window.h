// The hidden window as other parts of the Windows layer know it: the claim
// marks it with the name it holds, so velmoran-check can tell which process
// holds a claim.
#pragma once

namespace platform {

extern const char kHiddenWindowClass[];

// The property on the hidden window that holds the claim's mark.
extern const char kClaimProperty[];

}  // namespace platform
