// Object model: placeholder until the object array lands.
