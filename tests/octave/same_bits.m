function same = same_bits (a, b)
  % Whether a and b hold the same doubles bit for bit, any NaN counting as
  % one.
  same = isequal (size (a), size (b)) && isequal (isnan (a), isnan (b)) ...
         && isequal (num2hex (a(! isnan (a))), num2hex (b(! isnan (b))));
end
