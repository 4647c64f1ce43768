// The knowledge listing of v5info --knowledge, shared with the tests.
#pragma once

class CC5PartInside;

// Prints the part's user parameters, one line each.
void InfoPrintPartParameters(CC5PartInside* part);
// Prints its publications (name, kind, status, type, tag, entities) and its
// selection sets with their elements.
void InfoPrintPartPublications(CC5PartInside* part);
void InfoPrintPartSelectionSets(CC5PartInside* part);
// Prints the knowledge objects of the part at path: 0, or 1 when it cannot be read.
int InfoDescribePartKnowledge(const char* path);
int InfoKnowledgeMain(int argc, char** argv);
