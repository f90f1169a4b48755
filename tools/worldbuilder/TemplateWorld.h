// The world of a new game (blockscape --new): a small grass island on
// sand and stone in the sea, a few stone cubes to climb, and three custom
// objects of type 0, filled with the editor's own box filling.
// Built into an existing (empty) world container.
#pragma once

class IndexedWorld;

void buildTemplateWorld(IndexedWorld& world);
