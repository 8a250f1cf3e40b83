/*
 * Maps time progress to value progress; OutQuad is t(2 - t), so half the time already covers 0.75
 * of the way.
 */
#include "engine/tween/Ease.h"

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0f - t);
    }
    return t;
}
