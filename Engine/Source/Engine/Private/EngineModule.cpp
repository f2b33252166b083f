// Engine module: placeholder until the world lands.
