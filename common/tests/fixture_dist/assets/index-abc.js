const greeting = "héllo, wörld";
console.log(greeting.repeat(40));
