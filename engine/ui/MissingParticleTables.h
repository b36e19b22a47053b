#pragma once
// A particle table the scripts lack is logged once by name (see ParticleEmitter::Load). This
// forgets which were logged, as a fresh start of the program has it.
void ForgetMissingParticleTables();
