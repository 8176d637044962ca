function line = hex_line (name, values)
  % A line of the notation of the core's single-point program core_values:
  % the name, then each value as the 16 hexadecimal digits of its bits.
  line = strjoin ([{name}, cellstr(num2hex (values(:)))'], " ");
end
