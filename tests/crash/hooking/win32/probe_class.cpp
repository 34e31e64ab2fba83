/*
 * Defines TProbe's two methods, returning 1 and 2, and helpers that call them through the object.
 */
#include "probe_class.h"

int TProbe::First() const {
  return 1;
}
int TProbe::Second() const {
  return 2;
}

TProbe* MakeProbe() {
  return new TProbe;
}
int CallFirst(const TProbe& probe) {
  return probe.First();
}
int CallSecond(const TProbe& probe) {
  return probe.Second();
}
