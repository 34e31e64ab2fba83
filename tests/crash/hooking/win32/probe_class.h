#pragma once
// A class whose methods are called through its vtable: defined in its own file so that
// the calls in the tests cannot be devirtualised.

class TProbe {
 public:
  virtual int First() const;
  virtual int Second() const;
};

TProbe* MakeProbe();
int CallFirst(const TProbe& probe);
int CallSecond(const TProbe& probe);
