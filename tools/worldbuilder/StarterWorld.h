// The starter world of the game folder: a grass ground over a few regions,
// two houses (brick and planks walls, tiled roofs), a staircase of several
// cube types, two trees and a few custom objects of types 0 and 1.
// Built into an existing (empty) world container.
#pragma once

class IndexedWorld;

void buildStarterWorld(IndexedWorld& world);
