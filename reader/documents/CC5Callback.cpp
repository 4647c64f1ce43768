/*
 * Wraps a CUtCallback and passes every call on to it unchanged, so progress, nesting levels and
 * the stop request live in that object and not here. The constructor makes it and the destructor
 * deletes it, which ties its lifetime to the wrapper.
 */
#include "catv5/reader/CC5Callback.h"

// Plain new throws when memory runs out, so a constructed object has a non-null m_trace and the
// forwarding methods need no check.
CC5Callback::CC5Callback(int mode) : m_trace(new CUtCallback(mode)) {}
CC5Callback::~CC5Callback() { delete m_trace; }

void CC5Callback::Start(const char* name) { m_trace->Start(name); }
void CC5Callback::End(const char* name) { m_trace->End(name); }
void CC5Callback::StartPreprocess() { m_trace->StartPreprocess(); }
void CC5Callback::EndPreprocess() { m_trace->EndPreprocess(); }
void CC5Callback::StartProcess() { m_trace->StartProcess(); }
void CC5Callback::EndProcess() { m_trace->EndProcess(); }
void CC5Callback::StartPart(const char* name) { m_trace->StartPart(name); }
void CC5Callback::EndPart(const char* name) { m_trace->EndPart(name); }
void CC5Callback::Entity(const char* name) { m_trace->Entity(name); }
void CC5Callback::StartEntity(const char* name) { m_trace->StartEntity(name); }
void CC5Callback::EndEntity(const char* name) { m_trace->EndEntity(name); }
void CC5Callback::Reset() { m_trace->Reset(); }

void CC5Callback::RequestStop() { m_trace->RequestStop(); }
int CC5Callback::IsStopRequested() const { return m_trace->IsStopRequested(); }
void CC5Callback::PushLevel(int itemCount) { m_trace->PushLevel(itemCount); }
void CC5Callback::PopLevel() { m_trace->PopLevel(); }
void CC5Callback::Advance() { m_trace->Advance(); }
// The level is handed on as given; no range check happens at this layer.
int CC5Callback::GetLevelProgress(int level) const { return m_trace->GetLevelProgress(level); }
int CC5Callback::GetLevelCount(int level) const { return m_trace->GetLevelCount(level); }
int CC5Callback::GetProgress() const { return m_trace->GetProgress(); }
int CC5Callback::GetCount() const { return m_trace->GetCount(); }
