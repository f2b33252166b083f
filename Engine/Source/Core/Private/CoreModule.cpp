// Core module translation unit.
