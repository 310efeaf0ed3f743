// The machine's operations beyond the slot basics: named positions, sensing, the tool changer
// and its magazine, origins and the parameters the machine takes one at a time. Each reads its
// payload as the request table lays it out and changes the parameter image as the machine
// stores it.
#pragma once

#include <cstdint>

#include "emu_coords.h"
#include "emu_requests.h"
#include "emu_state.h"

namespace kt316emu {

void MoveToView(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void ReturnToWork(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void ToolSensor(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void RotationCenter(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void SelectTool(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void ReturnTool(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void MeasureToolLengths(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void MagazineCover(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void BasePointHere(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void BasePointValues(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void Acceleration(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void ScaleCorrection(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void WorkpieceLength(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void StockerToolLength(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void UnclampTool(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void AtcHeight(Emulator& e, Machine& m, const Request& r, uint8_t* reply);
void OriginAtNextCoordinate(Emulator& e, Machine& m, const Request& r, uint8_t* reply);

// A move's target, for an origin asked to be taken from the next coordinate.
void TakeNextCoordinate(Machine& m, const Counts& target);
// Bit 31 of the USR3PROF flags word: the command set the machine runs.
void SetCommandSetFlag(Machine& m, bool nc);

}  // namespace kt316emu
