#include "delta_time.h"

float deltaTime = 0.0f;
