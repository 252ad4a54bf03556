#pragma once
// The critically damped spring that eases the spotlight masks onto their targets, and the
// tolerance under which a step counts as no change. Both in 32-bit float, step for step.
namespace host {

// Moves current towards target over about smoothTime seconds; velocity is the spring's state,
// kept by the caller between frames. No speed limit. A step that would pass the target lands on
// it and stops the spring.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// |a - b| below a millionth of the larger magnitude, or below 8 times the smallest positive float.
bool NearlyEqual(float a, float b);

}  // namespace host
