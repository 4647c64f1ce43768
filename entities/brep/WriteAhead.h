// The shell builder's writes ahead of the solid body's flush: what a build may
// write of the queue once its records are final, and which of its entities
// leave their objects then.
#pragma once

class CCatV5Part;

// Writes the queued records ahead of the flush when the queue holds only
// surfaces, p-curves, edge curves, points on edge curves and topology: the
// vertices, edges and loops from `firstBuiltId` on (the build's own, which no
// handle and no later step reads) leave their objects; the others keep theirs
// and their data until the flush. The count written.
int WriteBuiltTopologyAhead(CCatV5Part& part, int firstBuiltId);
