// The easing curves a tween can follow: how its progress over time maps to progress of the value.
#pragma once

enum class Ease {
    Linear,
    OutQuad,  // fast start, gentle arrival: the default, so items land softly
};

// The eased progress for a time progress t in [0, 1]; 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);
